#pragma once

// A walk of the whole Tab cycle of a window, as a person working with the
// keyboard alone makes it, and what it proves about the window:
//
// - reach: every visible, enabled control that reacts to a click (a button
//   of any kind, a field, a list, a tab bar, a slider, a link, any widget
//   that shows the pointing hand) is a stop of the cycle, or the focus proxy
//   of one, or what a stop's ring goes around, or lies inside a stop without
//   being a control of its own (a label in a card);
// - the mark: each stop draws a different picture on the screen with the
//   focus than without it (the ring, a field's outline, a row's mark);
// - the order: the stops follow the page, top to bottom and left to right
//   in each row, a column to the right only after the one before it,
//   round once (floating buttons stand apart);
// - activation: a focused card, row or tile (a stop with widgets inside it)
//   does something on Enter and on space: a window, a menu or a screen
//   opens, the page changes, or a request leaves;
// - choice: a list row or a day of a month grid that a click chooses is
//   chosen by the arrows and Enter and space (choiceFaults);
// - a dialog opens with the keyboard in its first field: a letter typed at
//   once lands there, after the text it holds;
// - the wheel turned over that field right after it opened changes nothing;
// - after a write made from a list, the keyboard is on the same record.
// - both ways: shift+Tab goes round the same stops as Tab, in the reverse
//   order, and neither comes to a stop twice before it is back where it
//   started (cycleFaults).
//
//     KeyboardTour tour(window);
//     tour.walk();
//     const QStringList faults = tour.reachFaults() + tour.markFaults() + tour.orderFaults();
//
// Keys go to the focused widget through the application (its filters see
// them as they see a person's). Pictures are the screen's own.

#include <QImage>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;
// The turns a window needs to show what changed, and the screen once it is
// still; shared by the tour's files.
namespace TourTurns {
// A few turns of the event loop: the focus moved at once, the ring is
// placed and painted on the next turns and the window flushed after that.
void letPaint();
// The screen at `area` once two pictures in a row agree.
QImage settled(const QRect &area);
} // namespace TourTurns

namespace RealScreen {
class Desk;
}

class KeyboardTour {
public:
    struct Stop {
        QPointer<QWidget> widget;
        QString name;     // class, object name and text, for messages
        QRect place;      // in the window, as laid out before any scrolling
        bool floating = false;
        // The screen around the stop with the focus on it and without.
        int markPixels = -1;
        bool inView = true;
    };

    explicit KeyboardTour(QWidget *window);

    // Tabs round the window's cycle from where its focus is (or from its
    // first stop) until the cycle closes; false, with walkFaults(), when it
    // does not (a stop that keeps Tab, the focus leaving the window, more
    // than `limit` stops).
    bool walk(int limit = 600);

    const QList<Stop> &stops() const { return m_stops; }
    QStringList walkFaults() const { return m_walkFaults; }
    QStringList reachFaults() const;
    QStringList markFaults() const;
    QStringList orderFaults() const;
    // The ring of each stop keeps clear of text, never goes round a whole
    // area, and goes when Tab goes on (keyboard_tour_ring.cpp).
    QStringList ringFaults() const;
    // The same look at the ring of `control`, which has the focus: its
    // faults. The pictures of the place without the focus and with it, and
    // where they were taken, go to `plain`, `marked` and `pictured` when
    // given.
    static QStringList ringFaultsOf(QWidget *control, QImage *plain = nullptr, QRect *pictured = nullptr,
                                    QImage *marked = nullptr);
    // After walk(): the cycle walked again from its first stop, with Tab and
    // then with shift+Tab, each until the keyboard is back there; a stop
    // reached twice before that, reached one way only, or shift+Tab going
    // elsewhere than to the stop Tab came from. (keyboard_tour_backwards.cpp)
    QStringList cycleFaults(int limit = 600);

    // Enter, then space, on each focused card, row or tile (at most
    // `perKind` of one class): each must do something. `undo` puts the
    // window back as it was after each key (closes what opened, goes back).
    // `acted` tells of what leaves no picture in the window (an address
    // handed to the opener, a text to the clipboard): true once something
    // was done since it was last asked.
    QStringList activationFaults(const std::function<void()> &undo, const std::function<bool()> &acted = {},
                                 int perKind = 1);

    // Rows a click chooses are chosen by the keyboard. In every list of the
    // window (an item view that is a Tab stop with two rows or more, whose
    // rows paint no parts of their own) where a click on a row does
    // something beyond marking it (a window opens, the window closes, the
    // screen changes beyond the list, `acted` tells of something done), the
    // arrow moves a row the screen shows and Enter and space on it do what
    // the click did; in every month grid the arrow moves a day the screen shows and
    // Enter and space choose it (the screen shows the choice, no box of the
    // grid's own). `open` gives the window, anew when a choice closed it;
    // `undo` puts it back after each try; `acted` as for activationFaults.
    static QStringList choiceFaults(const std::function<QWidget *()> &open, const std::function<void()> &undo,
                                    const std::function<bool()> &acted);

    // The window's first field (the first stop, in the page's order, that is
    // written in or chosen from; with `writtenIn`, one written in: a page's
    // drop-downs and pickers are its filters), or null.
    QWidget *firstField(bool writtenIn = false) const;
    // Whether the keyboard is in the first field and a letter typed lands
    // there after its text; empty when so, else why not. Types and removes
    // one letter.
    static QString firstFieldFault(QWidget *window);

    // Right after `window` opened: the wheel turned through the X server
    // over its first field (the one the keyboard is in, else the first of
    // its drawn order), towards the person and back, as a person scrolling
    // the dialog would; what that changed of any value the window shows (a
    // choice, a number, a date, a text, a tab, a tick), empty when nothing.
    // The pointer goes back where it was. (keyboard_tour_wheel.cpp)
    static QStringList wheelFaults(QWidget *window);

    // Writes made from a list by the keyboard alone, against the
    // development backend (edit, add, delete: keyboard_tour_saves.cpp):
    // the control reached by Tab, Enter, the dialog's sending button
    // reached by Tab, Enter; once the list is drawn anew the keyboard must
    // be on the same record's control (an edit), a neighbour's (a delete)
    // or back on the add button, with the ring. saveRows() declares the
    // cases as test rows.
    static void saveRows();
    static QStringList saveFaults(RealScreen::Desk &desk, const QString &row);

    // A readable name of a widget, for messages.
    static QString describe(const QWidget *widget);
    // Whether a click on `widget` does something of its own.
    static bool reactsToClick(const QWidget *widget);

private:
    QWidget *m_window;
    QList<Stop> m_stops;
    QStringList m_walkFaults;

    struct RingTrail;
    std::shared_ptr<RingTrail> m_ringTrail;
    QStringList m_ringFaults;

    void recordMark(Stop &stop);
    void lookAtRing(Stop &stop);
    int indexOf(const QWidget *widget) const;
};
