#pragma once

#include "models/vacation_model.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>

// Which vacations cover which calendar day. Each entry is walked from its
// start in steps of 24 hours while the step lies before its end plus 24
// hours; every step's date, as the entry's own zone gives it, lists the
// entry once (an id already listed on that day is not added again). So 10
// to 12 July covers three days, an end before the start none, and a day
// lists its entries in the order of the list indexed.
//
//     const VacationDayIndex index(entries);
//     for (const VacationEntry *entry : index.entriesOn(day)) ...
class VacationDayIndex {
public:
    VacationDayIndex() = default;
    explicit VacationDayIndex(QList<VacationEntry> entries);

    QList<const VacationEntry *> entriesOn(QDate day) const;
    // The distinct statuses of the day's entries, in the order they first
    // occur there.
    QStringList statusesOn(QDate day) const;
    // How many days carry at least one entry.
    qsizetype dayCount() const { return m_days.size(); }
    const QList<VacationEntry> &entries() const { return m_entries; }

private:
    QList<VacationEntry> m_entries;
    QHash<QDate, QList<int>> m_days;   // positions in m_entries
};
