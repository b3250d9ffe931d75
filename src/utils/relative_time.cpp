/*
 * Turns an elapsed time into a Portuguese phrase by trying limits from the shortest up. Both
 * format overloads end in fromElapsed, the shorter one taking the current time as now.
 */
#include "utils/relative_time.h"

#include <cmath>

namespace RelativeTime {

namespace {
// Nearest whole number, halves away from zero.
QString rounded(double value) { return QString::number(static_cast<qint64>(std::round(value))); }
} // namespace

QString fromElapsed(qint64 elapsedMs)
{
    // The units stay fractions so that rounding happens once, in the phrase: 90 s is 1.5 minutes
    // and reads "há 2 minutos", 100 days is 3.33 months of 30 days and reads "há 3 meses".
    const double s = double(elapsedMs) / 1000.0;
    const double m = s / 60.0;
    const double h = m / 60.0;
    const double d = h / 24.0;

    QString phrase;
    if (s < 45)
        phrase = QStringLiteral("alguns segundos");
    else if (s < 90)
        phrase = QStringLiteral("cerca de um minuto");
    else if (m < 45)
        phrase = rounded(m) + QStringLiteral(" minutos");
    else if (m < 90)
        phrase = QStringLiteral("cerca de uma hora");
    else if (h < 24)
        phrase = rounded(h) + QStringLiteral(" horas");
    else if (h < 48)
        phrase = QStringLiteral("um dia");
    else if (d < 30)
        phrase = rounded(d) + QStringLiteral(" dias");
    else if (d < 60)
        phrase = QStringLiteral("cerca de um mês");
    else if (d < 365)
        phrase = rounded(d / 30.0) + QStringLiteral(" meses");
    else if (d / 365.0 < 2)
        phrase = QStringLiteral("cerca de um ano");
    else
        phrase = rounded(d / 365.0) + QStringLiteral(" anos");
    return QStringLiteral("há ") + phrase;
}

// msecsTo gives 0 when either moment is invalid, which reads "há alguns segundos".
QString format(const QDateTime &moment, const QDateTime &now) { return fromElapsed(moment.msecsTo(now)); }

QString format(const QDateTime &moment) { return format(moment, QDateTime::currentDateTime()); }

} // namespace RelativeTime
