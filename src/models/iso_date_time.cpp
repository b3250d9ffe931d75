#include "models/iso_date_time.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace IsoDateTime {
namespace {

QString keyName(std::string_view key) { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); }

[[noreturn]] void notADate(std::string_view key, const QString &detail)
{
    throw DecodingError(QStringLiteral("campo \"%1\": esperada data e hora ISO 8601, recebido %2")
                            .arg(keyName(key), detail));
}

QDateTime fromMember(std::string_view key, const Json &value)
{
    if (!value.is_string())
        notADate(key, QStringLiteral("um valor que não é texto"));
    const std::string &utf8 = value.get_ref<const std::string &>();
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const std::optional<QDateTime> parsed = parse(text);
    if (!parsed)
        notADate(key, QLatin1Char('"') + text + QLatin1Char('"'));
    return *parsed;
}

} // namespace

std::optional<QDateTime> parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
        R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;

    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;

    int ms = 0;
    const QString fraction = m.captured(7);
    if (!fraction.isEmpty())
        ms = (fraction + QStringLiteral("00")).left(3).toInt();
    const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!time.isValid())
        return std::nullopt;

    if (m.captured(8).isEmpty()) {
        const QDateTime local(date, time, Qt::LocalTime);
        if (!local.isValid())
            return std::nullopt;
        return local;
    }

    int offsetSeconds = 0;
    if (!m.captured(9).isEmpty()) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.captured(11).toInt();
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        offsetSeconds = (hours * 60 + minutes) * 60;
        if (m.captured(9) == QLatin1String("-"))
            offsetSeconds = -offsetSeconds;
    }
    // The wall time at that offset, then the same instant held in UTC.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

QDateTime require(const Json &obj, std::string_view key)
{
    JsonRead::object(obj, "registro");
    const auto it = obj.find(std::string(key));
    if (it == obj.end() || it->is_null())
        throw DecodingError(QStringLiteral("campo obrigatório \"%1\" ausente").arg(keyName(key)));
    return fromMember(key, *it);
}

std::optional<QDateTime> optional(const Json &obj, std::string_view key)
{
    JsonRead::object(obj, "registro");
    const auto it = obj.find(std::string(key));
    if (it == obj.end() || it->is_null())
        return std::nullopt;
    return fromMember(key, *it);
}

} // namespace IsoDateTime
