#pragma once

#include "models/info_items/info_item.h"

#include <QList>

#include <optional>
#include <utility>

// Moving one of the text items shown in a details screen's list among all of
// its items (pictures and PDFs included), and the order the backend keeps.
namespace ItemOrder {

// The list after dragging the shown item at `from` to `drop`, where `drop`
// counts the places before the dragged item was taken out (0 = above the
// first, shown.size() = below the last). The dragged item takes the place
// of the shown item it was dropped on (the one above the drop place when
// moving down), so it lands right after that item when moving down and
// right before it when moving up; the other items keep their places.
// No value when the move changes nothing or does not fit the lists.
std::optional<QList<InfoItem>> move(const QList<InfoItem> &items, const QList<InfoItem> &shown, int from, int drop);

// The list after dragging the shown item at `from` to `drop` (counted as in
// move()), rewritten as the plan details keep it: every item that is not
// shown, in its former order, then the shown items in their new order. No
// value when the move does not fit the lists or changes nothing.
std::optional<QList<InfoItem>> moveShownLast(const QList<InfoItem> &items, const QList<InfoItem> &shown, int from,
                                             int drop);

// Every item's id with its 0-based place in `items`, in list order; items
// without an id are left out.
QList<std::pair<qint64, int>> positions(const QList<InfoItem> &items);

} // namespace ItemOrder
