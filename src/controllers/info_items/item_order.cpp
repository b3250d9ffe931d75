/*
 * Works out a new item order from a drag in the shown part of a list, and the positions to send
 * for it. The input lists are left alone: a move returns a changed copy, or no value, so the
 * caller can replace its list in one step.
 */
#include "controllers/info_items/item_order.h"

namespace ItemOrder {

namespace {

int placeOf(const QList<InfoItem> &items, const std::optional<qint64> &id)
{
    // Without this check, an item with no id would match the first other item that has none.
    if (!id)
        return -1;
    for (int i = 0; i < items.size(); ++i)
        if (InfoItems::id(items.at(i)) == id)
            return i;
    return -1;
}

} // namespace

std::optional<QList<InfoItem>> move(const QList<InfoItem> &items, const QList<InfoItem> &shown, int from, int drop)
{
    if (from < 0 || from >= shown.size() || drop < 0 || drop > shown.size())
        return std::nullopt;
    // Dropping an item directly above or below itself changes nothing: from 1, drops 1 and 2 both
    // give target 1.
    const int targetIndex = drop > from ? drop - 1 : drop;
    if (targetIndex == from || targetIndex >= shown.size())
        return std::nullopt;
    const int draggedAt = placeOf(items, InfoItems::id(shown.at(from)));
    const int targetAt = placeOf(items, InfoItems::id(shown.at(targetIndex)));
    if (draggedAt < 0 || targetAt < 0)
        return std::nullopt;
    QList<InfoItem> moved = items;
    // Both places were looked up before the removal. With items A, P, B, C and shown A, B, C,
    // dragging 0 to 2 targets B at place 2; taking A out leaves P, B, C, and inserting at 2 gives
    // P, B, A, C.
    InfoItem dragged = moved.takeAt(draggedAt);
    moved.insert(targetAt, std::move(dragged));
    return moved;
}

std::optional<QList<InfoItem>> moveShownLast(const QList<InfoItem> &items, const QList<InfoItem> &shown, int from,
                                             int drop)
{
    if (from < 0 || from >= shown.size() || drop < 0 || drop > shown.size())
        return std::nullopt;
    const int target = drop > from ? drop - 1 : drop;
    if (target == from)
        return std::nullopt;
    QList<InfoItem> reordered = shown;
    InfoItem dragged = reordered.takeAt(from);
    reordered.insert(target, std::move(dragged));
    QList<InfoItem> out;
    for (const InfoItem &item : items)
        if (!shown.contains(item))
            out.append(item);
    out.append(reordered);
    return out;
}

QList<std::pair<qint64, int>> positions(const QList<InfoItem> &items)
{
    QList<std::pair<qint64, int>> out;
    for (int i = 0; i < items.size(); ++i)
        if (const auto id = InfoItems::id(items.at(i)))
            out.append({*id, i});
    return out;
}

} // namespace ItemOrder
