#pragma once

#include <QMargins>
#include <QRect>

#include <optional>

class QAbstractItemView;
class QTabBar;
class QWidget;

// Where the focus ring (FocusMark) is drawn around a control, clear of what
// is drawn beside it and in it:
//
// - just outside the control's outline, in the nearest widget around it
//   that leaves the room (a page's viewport and the window are as far as it
//   goes: they cut what they hold);
// - a few pixels further out around text shown whole (a label, a read-only
//   text) and around a border of the ring's own red, so that the two do not
//   run together;
// - on a side where the room outside holds something else (a label's text,
//   a neighbour control), or where no widget around leaves room, along the
//   inside of the outline, clear of the control's own border;
// - a list's ring goes round its current row, a tab bar's round its current
//   tab, inside them, never round the whole list or bar.
namespace RingPlace {

// How far the ring's band reaches: the red and the white line.
inline constexpr int band = 3;

struct Place {
    QWidget *host = nullptr;   // the ring's parent
    QRect outer;               // the ring's geometry in `host`
    QMargins clear;            // room left between the ring's edge and its band, per side
    qreal radius = 0;          // the corners of the band's outside
};

// The ring around `target` (the control, or what its ring goes around),
// whose outline is its geometry less `inset`, with corners of `radius`.
// `ring` is the ring itself, passed over as a neighbour.
std::optional<Place> around(QWidget *target, QMargins inset, qreal radius, const QWidget *ring);

// The ring around the current row of `view`, inside the view; none while it
// has no current row shown.
std::optional<Place> onRow(const QAbstractItemView *view);
// The ring around the current tab of `bar`, inside the bar.
std::optional<Place> onTab(const QTabBar *bar);

// Whether a round ring would cut through something drawn in the corners of
// `target` (a count badge at a round button's corner).
bool cornersHold(const QWidget *target, const QRect &shape);

} // namespace RingPlace
