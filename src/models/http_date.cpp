/*
 * Parses the three HTTP date layouts into UTC and adds a tolerant entry point that tries ISO 8601
 * first. Each layout has its own anchored pattern; the first that matches settles the outcome, and
 * its captures go to `build`, which resolves the month name and rejects impossible values. `now`
 * is both the pivot for two-digit years and, in parseFlexibleDateTime, the result when nothing can
 * be read.
 */
#include "models/http_date.h"

#include "models/iso_date_time.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

namespace HttpDate {
namespace {

const QStringList kShortDays{"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
const QStringList kLongDays{"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
const QStringList kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::optional<QDateTime> build(int year, const QString &month, int day, int hour, int minute, int second)
{
    // indexOf gives -1 for an unknown name, so 0 marks a failure and "Nov" gives 11. The
    // comparison is case-sensitive.
    const int monthNumber = kMonths.indexOf(month) + 1;
    if (monthNumber == 0)
        return std::nullopt;
    const QDate date(year, monthNumber, day);
    const QTime time(hour, minute, second);
    // QTime has no second 60, so a leap second such as 23:59:60 is rejected too.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, Qt::UTC);
}

} // namespace

std::optional<QDateTime> parse(const QString &text, const QDateTime &now)
{
    static const QRegularExpression rfc1123(
        QStringLiteral("^([A-Za-z]{3}), (\\d{2}) ([A-Za-z]{3}) (\\d{4}) (\\d{2}):(\\d{2}):(\\d{2}) GMT$"));
    static const QRegularExpression rfc850(
        QStringLiteral("^([A-Za-z]+), (\\d{2})-([A-Za-z]{3})-(\\d{2}) (\\d{2}):(\\d{2}):(\\d{2}) GMT$"));
    static const QRegularExpression asctime(
        QStringLiteral("^([A-Za-z]{3}) ([A-Za-z]{3}) ([ \\d]\\d) (\\d{2}):(\\d{2}):(\\d{2}) (\\d{4})$"));
    // The trim is for asctime, which pads a one-digit day with a space: " 6" gives 6.
    const auto n = [](const QRegularExpressionMatch &m, int i) { return m.captured(i).trimmed().toInt(); };

    if (const QRegularExpressionMatch m = rfc1123.match(text); m.hasMatch()) {
        if (!kShortDays.contains(m.captured(1)))
            return std::nullopt;
        return build(n(m, 4), m.captured(3), n(m, 2), n(m, 5), n(m, 6), n(m, 7));
    }
    if (const QRegularExpressionMatch m = rfc850.match(text); m.hasMatch()) {
        if (!kLongDays.contains(m.captured(1)))
            return std::nullopt;
        const int thisYear = now.toUTC().date().year();
        // Starts in the current century. With `now` in 2025, "94" becomes 2094, which is past 2075
        // and drops to 1994, while "75" stays 2075.
        int year = thisYear - thisYear % 100 + n(m, 4);
        if (year > thisYear + 50)
            year -= 100;
        return build(year, m.captured(3), n(m, 2), n(m, 5), n(m, 6), n(m, 7));
    }
    if (const QRegularExpressionMatch m = asctime.match(text); m.hasMatch()) {
        if (!kShortDays.contains(m.captured(1)))
            return std::nullopt;
        return build(n(m, 7), m.captured(2), n(m, 3), n(m, 4), n(m, 5), n(m, 6));
    }
    return std::nullopt;
}

} // namespace HttpDate

QDateTime parseFlexibleDateTime(const std::optional<QString> &text, const QDateTime &now)
{
    if (!text || text->isEmpty())
        return now;
    if (const std::optional<QDateTime> iso = IsoDateTime::parse(*text))
        return *iso;
    if (const std::optional<QDateTime> http = HttpDate::parse(*text, now))
        return *http;
    return now;
}
