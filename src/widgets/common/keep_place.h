#pragma once

class QBoxLayout;
class QWidget;

// What the user looks at stays where it is while a part of the page is
// replaced: a list reloaded after the user's own change, a failure shown in
// the place of what was there. Two things move a page by themselves then,
// and the pieces that replace parts (clearLayout, LoadStateView,
// InfoItemsView::Area, LoadingButton) stop both through here:
//
// - Qt's focus chain: a focused widget that is hidden or disabled hands the
//   focus to the next widget of its window, and every scroll area around
//   that one scrolls to show it. The focus is parked on a widget that stays
//   (`holder`, the list or place itself) before the part goes. Parking only
//   moves the focus out of what leaves: a form's own focus rules (where a
//   dialog puts it when it opens or closes) are not touched.
// - A place that shrinks: while a reload's ring stands in for a list, the
//   page would be as short as the ring and the scroll bar would come back
//   up with it. The ring keeps the room of what it replaces until the
//   result is drawn.
//
//     KeepPlace::replace(m_place, m_items, ring, KeepPlace::Room::OfOld);
namespace KeepPlace {

// Whether the keyboard focus of `leaving`'s window lies in `leaving` (its
// window's focus widget, also while another window is active: the window
// gives it back when it is active again).
bool holdsFocus(const QWidget *leaving);

// When `leaving` holds the focus, gives it to `holder` (or, while `holder`
// is hidden or disabled, to its nearest ancestor that is shown and enabled)
// before `leaving` is hidden, disabled or deleted; Tab goes on from where
// `leaving` is drawn (TabChain::park). True when it moved.
bool parkFocus(const QWidget *leaving, QWidget *holder);

enum class Room {
    Own,     // `fresh` as tall as it asks to be
    OfOld,   // `fresh` at least as tall as `old` was (a ring standing in for it)
};

// `fresh` (null: nothing) in the place of `old` (null: the place was
// empty) in `layout`:
// the focus parked on the layout's widget, `old` out of the widget tree's
// drawing at once and deleted on a later turn (the press that led here may
// come from inside it), `fresh` shown now, not a turn later (a layout pass
// in between would find the place empty and pull the page up).
void replace(QBoxLayout *layout, QWidget *old, QWidget *fresh, Room room = Room::Own, int stretch = 0);

} // namespace KeepPlace
