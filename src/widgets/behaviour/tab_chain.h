#pragma once

#include <QList>

class QWidget;

// The Tab order of every window is the order it is drawn in, whenever its
// parts were made. Qt's own order is the order of making: a card built on a
// later turn, an option added above the form's button, the items a load
// brings, the actions put in a header after its close button all came after
// everything else. Here the order is read from the window's layouts: the
// items of a layout in their visual order (a row left to right, a column top
// to bottom, a grid row by row), each item's own content in turn, and the
// widgets that float over a layout (placed by hand: a header over a page, a
// floating button in a corner) at their place on the screen. Layers that
// cover a whole layout come after it. In a row, what a later item draws
// above the first control of an earlier one (a card's icons on its title's
// line) comes before that control; a list comes after the controls drawn in
// it (its header's, a filter row over its rows). Shift+Tab goes the same
// order backwards. This is the one Tab order: where a dialog or page opens
// (OpeningFocus), where the keyboard goes back to (FocusKeeper) read it, and
// no view sets one by hand.
//
// - A page that scrolls (QScrollArea) whose content holds a Tab stop is no
//   stop of its own: Tab goes straight to the controls in it, as a browser
//   passes a scroller with focusable content. A page without controls stays
//   a stop while it has more than it shows (its arrow keys scroll it); one
//   that shows all it holds (a short list, an empty one) is none. Its focus
//   policy follows its content as the content changes: the Tab bit is taken
//   off while it holds controls or fits, and given back when that ends.
// - A widget that holds the focus without being a stop (the focus parked on
//   the place of a part that was replaced, a screen just opened, a page
//   clicked on its background) hands Tab on to the next stop after it in
//   that order (Shift+Tab to the one before it), not to the place where
//   Qt's order happened to put it.
//
// The order is put right before each Tab and Shift+Tab and when a window
// shows; a page's focus policy on the turn after its content changes, and
// before each Tab. Popups and Qt's own dialogs keep their own order.
//
//     TabChain::install();                    // once, by Behaviour::install
//     const auto order = TabChain::stops(form);
namespace TabChain {

void install();

// The Tab stops in `within` (itself included), shown or to be shown with
// its window, in the order the window draws them.
QList<QWidget *> stops(QWidget *within);

// Puts the Tab order of `window` in the order stops() gives.
void sync(QWidget *window);

// When the focus lies in `leaving` (about to be hidden, disabled or
// deleted), gives it to `holder` (or, while that is hidden or disabled, to
// its nearest ancestor that is shown and enabled) without scrolling
// anything, and remembers the place: Tab goes on from where `leaving` is
// drawn while it is still there. A record's control marks its list, which
// puts the focus back on the record once drawn anew (FocusReturn). True
// when it moved.
bool park(QWidget *leaving, QWidget *holder);

} // namespace TabChain
