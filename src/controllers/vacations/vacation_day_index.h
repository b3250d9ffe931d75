#pragma once

#include "models/vacations/vacation_model.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QStringList>

#include <chrono>

// Which vacations cover which calendar day. Each entry is walked from its
// start in steps of 24 hours while the step lies before its end plus 24
// hours; every step's date, as the entry's own zone gives it, lists the
// entry once (an id already listed on that day is not added again). So 10
// to 12 July covers three days, an end before the start none, and a day
// lists its entries in the order of the list indexed.
//
//     const VacationDayIndex index(entries);
//     for (const VacationEntry *entry : index.entriesOn(day)) ...
//
// Thousands of entries take longer than a turn of the event loop: made with
// Deferred, the index takes its entries in slices (indexMore), the same
// index once complete.
//
//     VacationDayIndex index(std::move(entries), VacationDayIndex::Deferred{});
//     while (!index.indexMore(std::chrono::milliseconds(4))) co_await nextTurn();
class VacationDayIndex {
public:
    struct Deferred {};

    VacationDayIndex() = default;
    explicit VacationDayIndex(QList<VacationEntry> entries);
    VacationDayIndex(QList<VacationEntry> entries, Deferred);

    // Indexes the next entries until `budget` has passed (at least one);
    // true once every entry is in.
    bool indexMore(std::chrono::nanoseconds budget);
    bool complete() const { return m_indexed >= m_entries.size(); }

    QList<const VacationEntry *> entriesOn(QDate day) const;
    // The distinct statuses of the day's entries, in the order they first
    // occur there.
    QStringList statusesOn(QDate day) const;
    // How many days carry at least one entry.
    qsizetype dayCount() const { return m_days.size(); }
    const QList<VacationEntry> &entries() const { return m_entries; }

private:
    void index(qsizetype i);

    QList<VacationEntry> m_entries;
    QHash<QDate, QList<int>> m_days;   // positions in m_entries
    qsizetype m_indexed = 0;           // entries indexed so far
};
