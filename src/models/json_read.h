#pragma once

#include "utils/errors.h"
#include "utils/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

// Strict readers for records: no conversion between JSON types. "require"
// fails on absent, null or mistyped members; "...Or" gives the default for
// absent or null and fails on another type; "optional..." gives no value for
// absent or null. Every failure is a DecodingError naming the key.
namespace JsonRead {

const Json &object(const Json &value, std::string_view what);
bool present(const Json &obj, std::string_view key);   // present and not null

int requireInt(const Json &obj, std::string_view key);          // 32-bit range
qint64 requireInt64(const Json &obj, std::string_view key);
double requireNumber(const Json &obj, std::string_view key);
QString requireString(const Json &obj, std::string_view key);
bool requireBool(const Json &obj, std::string_view key);
QStringList requireStringList(const Json &obj, std::string_view key);

int intOr(const Json &obj, std::string_view key, int fallback);
double numberOr(const Json &obj, std::string_view key, double fallback);
QString stringOr(const Json &obj, std::string_view key, const QString &fallback);
bool boolOr(const Json &obj, std::string_view key, bool fallback);

std::optional<int> optionalInt(const Json &obj, std::string_view key);
std::optional<double> optionalNumber(const Json &obj, std::string_view key);
std::optional<QString> optionalString(const Json &obj, std::string_view key);
std::optional<bool> optionalBool(const Json &obj, std::string_view key);
// Lenient: the member when `obj` is an object and the member a text; nothing
// for anything else. Never fails.
std::optional<QString> textIfString(const Json &obj, std::string_view key);

// Reads every element of an array with `reader`; one bad element fails all.
template<typename Reader>
auto list(const Json &array, std::string_view what, Reader reader)
    -> QList<decltype(reader(std::declval<const Json &>()))>
{
    if (!array.is_array())
        throw DecodingError(QStringLiteral("%1: esperada uma lista").arg(QString::fromUtf8(what.data(), what.size())));
    QList<decltype(reader(std::declval<const Json &>()))> out;
    out.reserve(static_cast<qsizetype>(array.size()));
    for (const Json &element : array)
        out.append(reader(element));
    return out;
}

// Like list, for the array under `key`; absent or null gives an empty list.
template<typename Reader>
auto listOr(const Json &obj, std::string_view key, Reader reader)
    -> QList<decltype(reader(std::declval<const Json &>()))>
{
    if (!present(obj, key))
        return {};
    return list(obj.at(std::string(key)), key, reader);
}

} // namespace JsonRead

// Converters between Qt texts and JSON values.
inline Json toJsonValue(const QString &text) { return Json(text.toStdString()); }
inline Json toJsonValue(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}
