#pragma once

#include "models/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

// ISO 8601 dates and times as the backend writes them ("2025-03-01T12:00:00Z",
// "2025-03-01T09:00:00.123456-03:00", "2025-03-01 12:00:00", "2025-03-01").
// The date may be written with or without hyphens, the time with or without
// colons, separated from the date by "T" or a space; fractions of a second of
// any length are kept to the millisecond. A text with "Z" or an offset gives
// a time in UTC; a text without a zone designator gives a local time. Values
// outside the calendar (month 13, 25 o'clock, 30 February) are not dates.
namespace IsoDateTime {

std::optional<QDateTime> parse(const QString &text);

// Record readers in the manner of JsonRead: the member must be a text that
// parses; otherwise a DecodingError that names the key.
QDateTime require(const Json &obj, std::string_view key);
// Absent or null gives no value; any other non-date value fails.
std::optional<QDateTime> optional(const Json &obj, std::string_view key);

} // namespace IsoDateTime
