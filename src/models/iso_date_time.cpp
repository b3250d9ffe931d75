/*
 * Converts ISO 8601 text into QDateTime, alone or as a member of a JSON record. `parse` first
 * tries a hand-written scanner and falls back to a regular expression; both only split the text
 * into Fields, after which `parse` checks the ranges and chooses local time or UTC. `require` and
 * `optional` share `fromMember`, which turns a failed parse into a DecodingError naming the key,
 * and differ only in their answer to an absent or null member.
 */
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
    // get_ref throws on a type mismatch, so the check above must come first. The reference avoids
    // copying the std::string.
    const std::string &utf8 = value.get_ref<const std::string &>();
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    const std::optional<QDateTime> parsed = parse(text);
    if (!parsed)
        notADate(key, QLatin1Char('"') + text + QLatin1Char('"'));
    return *parsed;
}

// The pieces of a date and time text, before they are checked.
struct Fields {
    int year = 0, month = 0, day = 0;
    int hour = 0, minute = 0, second = 0, ms = 0;
    bool zoned = false;        // "Z" or an offset: the time is not local
    int offsetSign = 0;        // +1 or -1 with an offset, 0 without
    int offsetHours = 0, offsetMinutes = 0;
};

// The usual forms, read by hand: "yyyy-MM-dd", then optionally "T" or a
// space, "HH:mm", ":ss", a fraction after "." or ",", and "Z", "z", "±HH",
// "±HHmm" or "±HH:mm". Every text read here reads the same by the pattern
// below; any other text (basic format, a signed or longer year, a blank
// before the zone, digits outside ASCII) is left to the pattern.
bool readCommon(const QString &text, Fields *f)
{
    const qsizetype size = text.size();
    const QChar *c = text.constData();
    qsizetype i = 0;
    // The length is checked before any character is read, and neither the position nor `out`
    // changes unless all the digits are there.
    const auto digits = [&](int count, int *out) {
        if (i + count > size)
            return false;
        int value = 0;
        for (int k = 0; k < count; ++k) {
            const char16_t ch = c[i + k].unicode();
            if (ch < u'0' || ch > u'9')
                return false;
            value = value * 10 + (ch - u'0');
        }
        i += count;
        *out = value;
        return true;
    };
    // Advances only on a match, so an optional separator can be tried without undoing anything.
    const auto at = [&](char16_t ch) {
        if (i < size && c[i].unicode() == ch) {
            ++i;
            return true;
        }
        return false;
    };

    if (!digits(4, &f->year) || !at(u'-') || !digits(2, &f->month) || !at(u'-') || !digits(2, &f->day))
        return false;
    // A date alone leaves the time at 00:00 and unzoned, so it becomes local midnight.
    if (i == size)
        return true;
    if (!at(u'T') && !at(u' '))
        return false;
    if (!digits(2, &f->hour) || !at(u':') || !digits(2, &f->minute))
        return false;
    if (at(u':')) {
        if (!digits(2, &f->second))
            return false;
        if (at(u'.') || at(u',')) {
            const qsizetype first = i;
            int ms = 0;
            while (i < size && c[i].unicode() >= u'0' && c[i].unicode() <= u'9') {
                // Digits past the third are consumed but dropped, not rounded: ".123987" gives
                // 123. This also keeps `ms` from overflowing on a long fraction.
                if (i - first < 3)
                    ms = ms * 10 + (c[i].unicode() - u'0');
                ++i;
            }
            const qsizetype count = i - first;
            if (count == 0)
                return false;
            // Scales a short fraction to milliseconds: ".5" is read as 5 and becomes 500.
            for (qsizetype k = count; k < 3; ++k)
                ms *= 10;
            f->ms = ms;
        }
    }
    if (i == size)
        return true;
    if (at(u'Z') || at(u'z')) {
        f->zoned = true;
        // Nothing may follow the zone letter.
        return i == size;
    }
    if (i < size && (c[i].unicode() == u'+' || c[i].unicode() == u'-')) {
        f->zoned = true;
        f->offsetSign = c[i].unicode() == u'-' ? -1 : 1;
        ++i;
        if (!digits(2, &f->offsetHours))
            return false;
        if (i == size)
            return true;
        // The result is ignored because the colon is optional: "-03:00" and "-0300" read alike.
        at(u':');
        return digits(2, &f->offsetMinutes) && i == size;
    }
    return false;
}

// Any form the module accepts, by the pattern.
bool readByPattern(const QString &text, Fields *f)
{
    // The hyphens are optional, so for "20250301" the greedy year gives digits back until two
    // pairs remain, leaving 2025, 03 and 01.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))"
        R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)"
        R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return false;
    f->year = m.captured(1).toInt();
    f->month = m.captured(2).toInt();
    f->day = m.captured(3).toInt();
    // A group that took no part captures an empty text, whose toInt() is 0, so omitted minutes and
    // seconds count as zero.
    f->hour = m.captured(4).toInt();
    f->minute = m.captured(5).toInt();
    f->second = m.captured(6).toInt();
    const QString fraction = m.captured(7);
    // At least one digit is present, so two zeros are enough padding: "5" gives 500 and "123987"
    // gives 123.
    if (!fraction.isEmpty())
        f->ms = (fraction + QStringLiteral("00")).left(3).toInt();
    // Group 8 covers both "Z" and a numeric offset; groups 9 to 11 are filled only by an offset.
    f->zoned = !m.captured(8).isEmpty();
    if (!m.captured(9).isEmpty()) {
        f->offsetSign = m.captured(9) == QLatin1String("-") ? -1 : 1;
        f->offsetHours = m.captured(10).toInt();
        f->offsetMinutes = m.captured(11).toInt();
    }
    return true;
}

} // namespace

std::optional<QDateTime> parse(const QString &text)
{
    Fields f;
    if (!readCommon(text, &f)) {
        // The failed scan may have stored some pieces already, and readByPattern leaves the
        // milliseconds and offset untouched when their groups are empty, so it must start from
        // defaults.
        f = Fields();
        if (!readByPattern(text, &f))
            return std::nullopt;
    }

    const QDate date(f.year, f.month, f.day);
    if (!date.isValid())
        return std::nullopt;
    // Hour 24 and second 60 are refused here, since QTime accepts neither.
    const QTime time(f.hour, f.minute, f.second, f.ms);
    if (!time.isValid())
        return std::nullopt;

    // The machine's own zone applies here, so the same zoneless text can mean different instants
    // on different machines.
    if (!f.zoned) {
        const QDateTime local(date, time, Qt::LocalTime);
        if (!local.isValid())
            return std::nullopt;
        return local;
    }

    int offsetSeconds = 0;
    if (f.offsetSign != 0) {
        // The readers only guarantee two digits, and the QTime check does not cover the offset, so
        // its range is tested separately.
        if (f.offsetHours > 23 || f.offsetMinutes > 59)
            return std::nullopt;
        // "-03:00" gives -10800; subtracting that below turns 09:00 into 12:00 UTC.
        offsetSeconds = f.offsetSign * (f.offsetHours * 60 + f.offsetMinutes) * 60;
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

// Only absence and null are forgiven: an empty text is present, does not parse and therefore
// throws.
std::optional<QDateTime> optional(const Json &obj, std::string_view key)
{
    JsonRead::object(obj, "registro");
    const auto it = obj.find(std::string(key));
    if (it == obj.end() || it->is_null())
        return std::nullopt;
    return fromMember(key, *it);
}

} // namespace IsoDateTime
