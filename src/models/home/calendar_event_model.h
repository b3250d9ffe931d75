#pragma once

#include "models/json_read.h"

#include <QColor>
#include <QDate>

#include <optional>

// One event of the clinic's shared calendar.
struct CalendarEvent {
    int id = 0;             // 0 for an event not yet created
    QString title;
    QDate eventDate;        // the calendar day of `event_date` as written
    std::optional<QString> details;
    QColor color;           // always opaque

    // `color` is read with every "#" removed as one hexadecimal number of red,
    // green and blue; `event_date` as an ISO 8601 date or date and time.
    static CalendarEvent fromJson(const Json &json);
    // In the backend's key order; `event_date` as "yyyy-MM-dd" and `color` as
    // "#rrggbb" in lower case (the opacity is not stored).
    Json toJson() const;
};
