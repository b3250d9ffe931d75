/*
 * Builds an insurance plan from JSON, strict about its identity and tolerant about its contacts.
 * The reader passes each contact member through one parser that evens out several JSON shapes into
 * a list, and the colour through another that falls back instead of failing.
 */
#include "models/plans/convenio.h"

#include "utils/string_extensions.h"

#include <QRegularExpression>

#include <algorithm>

using namespace JsonRead;

QString Convenio::initial() const
{
    const QString first = firstCharacter(name);
    return first.isEmpty() ? QStringLiteral("?") : first.toUpper();
}

QColor Convenio::colorFromHex(const std::optional<QString> &hex, const QColor &fallback)
{
    if (!hex || hex->isEmpty())
        return fallback;
    QString digits = *hex;
    digits.remove(QLatin1Char('#'));
    // "#BBDEFB" becomes "BBDEFB" and then "FFBBDEFB", an opaque light blue.
    if (digits.size() == 6)
        digits.prepend(QStringLiteral("FF"));
    // The pattern keeps out signs, blanks and a "0x" prefix, which toULongLong would accept.
    // Sixteen digits are the most that fit in 64 bits.
    static const QRegularExpression hexNumber(QStringLiteral("^[0-9A-Fa-f]{1,16}$"));
    if (!hexNumber.match(digits).hasMatch())
        return fallback;
    bool ok = false;
    const qulonglong value = digits.toULongLong(&ok, 16);
    if (!ok)
        return fallback;
    // The mask drops digits beyond the last eight: "1FFBBDEFB" gives the same colour as
    // "FFBBDEFB".
    return QColor::fromRgba(static_cast<QRgb>(value & 0xFFFFFFFFu));
}

QStringList Convenio::parseStringOrList(const Json &json, std::string_view key)
{
    const auto it = json.find(std::string(key));
    if (it == json.end() || it->is_null())
        return {};
    const Json &value = *it;
    if (value.is_number())
        return {qstr(value.dump())};
    if (value.is_string()) {
        const QString text = qstr(value.get<std::string>());
        const QString trimmed = text.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            // Without exceptions, malformed text gives a discarded value that is not an array, so
            // it ends up as one plain entry.
            const Json decoded = Json::parse(trimmed.toStdString(), nullptr, /*allow_exceptions=*/false);
            // An empty array passes all_of, so "[]" gives no entries, while "[1]" stays the single
            // text "[1]".
            if (decoded.is_array()
                && std::all_of(decoded.begin(), decoded.end(), [](const Json &e) { return e.is_string(); })) {
                QStringList entries;
                for (const Json &entry : decoded)
                    entries << qstr(entry.get<std::string>());
                return entries;
            }
        }
        return {text};
    }
    if (value.is_array())
        return requireStringList(json, key);
    return {};
}

Convenio Convenio::fromJson(const Json &json)
{
    object(json, "Convenio");
    Convenio c;
    c.id = requireString(json, "id");
    c.name = requireString(json, "name");
    c.phones = parseStringOrList(json, "phone");
    c.emails = parseStringOrList(json, "email");
    c.websites = parseStringOrList(json, "website");
    c.avatarColor = colorFromHex(optionalString(json, "avatar_color"), defaultAvatarColor());
    c.avatarUrl = stringOr(json, "avatar_url", QString());
    c.footnote = optionalString(json, "footnote");
    c.status = optionalString(json, "status");
    return c;
}
