#pragma once

#include <QObject>

class QAbstractItemView;
class QComboBox;
class QHelpEvent;
class QWidget;

// Every drop-down shows whole entries, inside its window, and opens from
// the keyboard where the person left it.
//
// - Its open list lies inside the application window its field is in (the
//   main window, also for a field in a dialog): below the field where its
//   entries fit there, else above it, else on the side with more room,
//   shorter and scrolling. Only a window that leaves room for fewer than
//   three entries on either side lets it keep the screen's place.
// - The list shows whole entries: where the room cuts one, the list is cut
//   back to its last whole entry and scrolls for the rest.
// - A list narrower than its widest entry (the toolkit measures a field's
//   own look, not the list's) is widened to it, within the window its field
//   is in (a dialog, the main window): to the right first, then to the left.
//   An entry longer than the list then ends in "…", and its tool tip shows
//   it whole.
// - The list opens with the chosen entry as its current one, and nothing
//   current when nothing is chosen: the first Down goes to the entry after
//   the chosen one, or to the first.
// - The closed field shows a chosen entry (or its placeholder) too long for
//   its box ending in "…", and its tool tip shows it whole.
// - Any list drawn by the toolkit's plain item delegate (a drop-down's, a
//   completer's, a list of names) shows an entry it cuts whole in its tool
//   tip, unless the entry has a tool tip of its own.
//
// One filter for the whole application (AppFilter), installed by Behaviour::install:
//
//     WholeRows::install();
class WholeRows : public QObject {
    Q_OBJECT
public:
    // Made by install() (AppFilter), the one of the application.
    using QObject::QObject;

    // Installs the filter on the application once; later calls do nothing.
    static void install();
    // Places the list window `popup` (a drop-down's, as the toolkit is about
    // to show it) inside its field's application window and widens it to
    // its widest entry.
    static void fit(QWidget *popup);
    // Cuts the open list `popup` back to whole entries; nothing when it
    // shows them all or only whole ones.
    static void trim(QWidget *popup);
    // What the closed field `combo` shows in its box: its chosen entry, or
    // its placeholder, ending in "…" where the box is too narrow for it.
    static QString shownText(const QComboBox *combo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Moves the list up or makes it shorter where the window has no room
    // below its field; true when it is shorter than its entries.
    static bool placeInWindow(QWidget *popup);
    static void widen(QWidget *popup, bool scrolls);
    // The tool tip of a cut entry under the pointer: its whole text.
    static bool showWholeEntry(QAbstractItemView *view, QHelpEvent *event);
    // Paints a closed field whose text does not fit, its text cut with "…";
    // false (nothing painted) when it fits.
    static bool paintShortened(QComboBox *combo);
};
