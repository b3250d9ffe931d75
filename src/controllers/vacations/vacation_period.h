#pragma once

#include <QDate>

#include <optional>

// The two days of a vacation being picked. A start picked after the end
// moves the end to that start, so a period never ends before it begins; a
// start before the end leaves the end alone.
//
//     VacationPeriod period{entry.startDate.date(), entry.endDate.date()};
//     period.pickStart(day);   // the end follows when it lay before
struct VacationPeriod {
    std::optional<QDate> start;
    std::optional<QDate> end;

    void pickStart(QDate day)
    {
        start = day;
        if (end && *end < day)
            end = day;
    }
    void pickEnd(QDate day) { end = day; }
};
