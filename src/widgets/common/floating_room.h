#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QPointer>

class QAbstractScrollArea;
class QWidget;

// Room at the end of the lists a floating button lies over. A list of the
// button's host (a page that scrolls, a table, a list of painted cards)
// that runs under the button ends with room for it: scrolled to its end,
// its last row stands `gap` pixels above the button, so the row and its
// actions can be reached. A list gets only the room the button takes of it
// (none where the button lies beside it or below it) and only while the
// button is shown; a page's own bottom margin counts towards it. A page
// (QScrollArea) ends with a margin below its content; an item view that
// scrolls by pixels scrolls that much further. Lists inside a list get
// none: the outer one scrolls them clear.
//
// The floating buttons keep it themselves (FloatingAddButton, SpeedDial):
//
//     FloatingRoom::keep(button, host);
//     FloatingRoom::keep(circle, host, QMargins(4, 3, 4, 5));  // round, with room for its shadow
class FloatingRoom : public QObject {
    Q_OBJECT
public:
    // Between a list's end and the button's top edge.
    static constexpr int gap = 16;

    // Keeps room for `button` (inside `host`) in the host's lists while
    // the room lives (it is the button's child). `shadow`: the part of the
    // button's rectangle around the control it draws.
    static FloatingRoom *keep(QWidget *button, QWidget *host, QMargins shadow = {});

    // The room `list` keeps for a floating button now (0 for none).
    static int roomOf(const QAbstractScrollArea *list);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FloatingRoom(QWidget *button, QWidget *host, QMargins shadow);
    // The host's outer lists, and the widgets whose moves move them.
    void findLists();
    void findListsSoon();
    // Each list's room for the button where both lie now.
    void update();
    int roomFor(const QAbstractScrollArea *list) const;
    void watch(QWidget *widget);

    QPointer<QWidget> m_button;
    QPointer<QWidget> m_host;
    QMargins m_shadow;
    QList<QPointer<QAbstractScrollArea>> m_lists;
    QList<QPointer<QWidget>> m_watched;
    bool m_findDue = false;
};
