/*
 * Reads vacation entries and converts their dates both ways. fromJson() sends both dates through
 * requireDate(), which relies on VacationDates::parse() to keep the calendar day the backend
 * meant; toIso() writes a picked day back as text.
 */
#include "models/vacations/vacation_model.h"

#include "models/iso_date_time.h"

#include <QRegularExpression>

using namespace JsonRead;

namespace {

QDateTime requireDate(const Json &json, std::string_view key)
{
    const QString text = requireString(json, key);
    const std::optional<QDateTime> parsed = VacationDates::parse(text);
    if (!parsed)
        return IsoDateTime::require(json, key);   // fails naming the key
    return *parsed;
}

} // namespace

std::optional<QDateTime> VacationDates::parse(const QString &text)
{
    std::optional<QDateTime> parsed = IsoDateTime::parse(text);
    if (!parsed)
        return std::nullopt;
    // IsoDateTime gives UTC for an offset; the day is the one the offset
    // gives, so the offset is put back.
    static const QRegularExpression offset(QStringLiteral("[T ]\\d[^+-]*([+-])(\\d{2}):?(\\d{2})$"));
    const QRegularExpressionMatch match = offset.match(text.trimmed());
    if (match.hasMatch()) {
        const int seconds = (match.captured(2).toInt() * 60 + match.captured(3).toInt()) * 60;
        // Same instant, shown in the offset of the text. "2025-07-10T00:00:00+02:00" arrives as
        // 22:00 UTC on the 9th; (2 * 60 + 0) * 60 = 7200 seconds puts it back to midnight on the
        // 10th.
        return parsed->toOffsetFromUtc(match.captured(1) == QLatin1String("-") ? -seconds : seconds);
    }
    return parsed;
}

// Needs a valid date, since toString() gives an empty text for an invalid one.
QString VacationDates::toIso(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00.000");
}

VacationEntry VacationEntry::fromJson(const Json &json)
{
    object(json, "VacationEntry");
    VacationEntry entry;
    entry.id = requireInt(json, "id");
    entry.userName = stringOr(json, "user_name", QStringLiteral("Nome não encontrado"));
    entry.departmentName = optionalString(json, "department_name");
    entry.startDate = requireDate(json, "start_date");
    entry.endDate = requireDate(json, "end_date");
    entry.status = stringOr(json, "status", VacationStatus::unknown);
    entry.observations = optionalString(json, "observations");
    return entry;
}
