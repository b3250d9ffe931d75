/*
 * Builds a map from calendar day to the positions of the vacations covering it, then answers
 * lookups from that map. Both ways of construction share indexMore(), which moves m_indexed
 * forward through the list. Lookups before completion see only the entries taken so far.
 */
#include "controllers/vacations/vacation_day_index.h"

#include "models/local_zone.h"

#include <QElapsedTimer>

#include <algorithm>

namespace {
constexpr qint64 kDay = 24 * 60 * 60;
} // namespace

VacationDayIndex::VacationDayIndex(QList<VacationEntry> entries) : m_entries(std::move(entries))
{
    indexMore(std::chrono::nanoseconds::max());
}

VacationDayIndex::VacationDayIndex(QList<VacationEntry> entries, Deferred) : m_entries(std::move(entries)) {}

bool VacationDayIndex::indexMore(std::chrono::nanoseconds budget)
{
    // Also covers an empty list, where the loop below would read position 0 out of range.
    if (complete())
        return true;
    // Every step converts to and from local time: the zone is looked up once
    // for all of them.
    const LocalZone zone;
    QElapsedTimer spent;
    spent.start();
    // Tested after the work, so even a zero budget takes one entry and repeated calls reach the
    // end.
    do {
        index(m_indexed++);
    } while (!complete() && std::chrono::nanoseconds(spent.nsecsElapsed()) < budget);
    return complete();
}

void VacationDayIndex::index(qsizetype i)
{
    const VacationEntry &entry = m_entries.at(i);
    // The bound is exclusive: midnight on 10 July to midnight on 12 July stops at 13 July, giving
    // 10, 11 and 12.
    const QDateTime stop = entry.endDate.addSecs(kDay);
    for (QDateTime d = entry.startDate; d < stop; d = d.addSecs(kDay)) {
        QList<int> &day = m_days[d.date()];
        // Steps are 24 hours, not calendar days: on a 25-hour day, a step from 00:00 lands at
        // 23:00 of the same date and would list the entry twice.
        const bool listed = std::any_of(day.cbegin(), day.cend(),
                                        [&](int other) { return m_entries.at(other).id == entry.id; });
        if (!listed)
            day.append(int(i));
    }
}

QList<const VacationEntry *> VacationDayIndex::entriesOn(QDate day) const
{
    QList<const VacationEntry *> list;
    const auto found = m_days.constFind(day);
    if (found == m_days.cend())
        return list;
    list.reserve(found->size());
    // The pointers lead into m_entries, so they must not outlive this index.
    for (int i : *found)
        list.append(&m_entries.at(i));
    return list;
}

QStringList VacationDayIndex::statusesOn(QDate day) const
{
    QStringList statuses;
    const auto found = m_days.constFind(day);
    if (found == m_days.cend())
        return statuses;
    for (int i : *found) {
        const QString &status = m_entries.at(i).status;
        if (!statuses.contains(status))
            statuses.append(status);
    }
    return statuses;
}
