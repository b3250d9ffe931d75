/*
 * Reads the confirmation checklists from JSON and keeps them as a list of day and items pairs,
 * looked up by a linear search. Reading goes through insert, the same path later changes can use,
 * so a day has at most one entry and days keep the order in which they were first added.
 */
#include "models/schedule/schedule_confirmation_model.h"

#include "models/iso_date_time.h"

#include <algorithm>

using namespace JsonRead;

ScheduleConfirmationItem ScheduleConfirmationItem::fromJson(const Json &json)
{
    object(json, "ScheduleConfirmationItem");
    ScheduleConfirmationItem item;
    item.id = optionalInt(json, "id");
    // The title member wins when both are there. A title of the wrong type fails the reading and
    // does not fall back to item_title.
    item.title = present(json, "title") ? requireString(json, "title") : stringOr(json, "item_title", QString());
    item.isConfirmed = boolOr(json, "is_confirmed", false);
    item.confirmedBy = optionalString(json, "confirmed_by");
    item.confirmedAt = IsoDateTime::optional(json, "confirmed_at");
    return item;
}

ChecklistSet ChecklistSet::fromJson(const Json &json)
{
    object(json, "checklist");
    ChecklistSet set;
    for (auto it = json.begin(); it != json.end(); ++it) {
        const std::string &day = it.key();
        const QString dayName = QString::fromUtf8(day.data(), static_cast<qsizetype>(day.size()));
        // The element is checked under the day's name before the item reader runs, so a non-object
        // is reported with the day it belongs to.
        set.insert(dayName, list(it.value(), day, [&](const Json &element) {
                       return ScheduleConfirmationItem::fromJson(object(element, day));
                   }));
    }
    return set;
}

QStringList ChecklistSet::days() const
{
    QStringList out;
    out.reserve(m_entries.size());
    for (const Entry &e : m_entries)
        out.append(e.first);
    return out;
}

bool ChecklistSet::contains(const QString &day) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const Entry &e) { return e.first == day; });
}

QList<ScheduleConfirmationItem> ChecklistSet::items(const QString &day) const
{
    for (const Entry &e : m_entries) {
        if (e.first == day)
            return e.second;
    }
    // An unknown day and a day without items look the same here; contains tells them apart.
    return {};
}

// The pointer allows editing in place, but holds only until entries are added, since an append may
// move the storage.
QList<ScheduleConfirmationItem> *ChecklistSet::find(const QString &day)
{
    for (Entry &e : m_entries) {
        if (e.first == day)
            return &e.second;
    }
    return nullptr;
}

void ChecklistSet::insert(const QString &day, QList<ScheduleConfirmationItem> items)
{
    // A known day keeps its position and has its items replaced, not merged.
    if (QList<ScheduleConfirmationItem> *existing = find(day)) {
        *existing = std::move(items);
        return;
    }
    m_entries.append(Entry{day, std::move(items)});
}
