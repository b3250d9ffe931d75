#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The three date forms of HTTP/1.1, always in UTC, read with the C locale's
// English names:
//   RFC 1123  "Sun, 06 Nov 1994 08:49:37 GMT"
//   RFC 850   "Sunday, 06-Nov-94 08:49:37 GMT" (a two-digit year more than
//             50 years ahead of `now` is the latest past year ending so)
//   asctime   "Sun Nov  6 08:49:37 1994"
// The weekday must be a weekday name; it is not checked against the date.
// Values outside the calendar are not dates.
namespace HttpDate {

std::optional<QDateTime> parse(const QString &text, const QDateTime &now = QDateTime::currentDateTimeUtc());

} // namespace HttpDate

// A date the backend writes in either form: an ISO 8601 text (IsoDateTime:
// with "Z" or an offset a UTC time, without a zone a local one), else an HTTP
// date (HttpDate::parse, UTC), else — nothing, an empty or an unreadable
// text — `now`. The time is kept as read: a UTC time is not turned into
// local time.
QDateTime parseFlexibleDateTime(const std::optional<QString> &text, const QDateTime &now = QDateTime::currentDateTime());
