/*
 * Reads typed members out of JSON objects for the record decoders and reports bad data as a
 * DecodingError. Each reader joins a lookup to a conversion: `find` treats null as absent,
 * `required` turns absence into an error, and the conversion helpers check the type first. The
 * require, Or and optional families differ in their answer to absence; a present member of the
 * wrong type throws in all three. `present` and `textIfString` instead answer false or no value
 * for data of the wrong shape.
 */
#include "models/json_read.h"

#include <limits>

namespace JsonRead {
namespace {

QString keyName(std::string_view key) { return QString::fromUtf8(key.data(), static_cast<qsizetype>(key.size())); }

const char *typeName(const Json &v)
{
    switch (v.type()) {
    case Json::value_t::null:
        return "nulo";
    case Json::value_t::object:
        return "objeto";
    case Json::value_t::array:
        return "lista";
    case Json::value_t::string:
        return "texto";
    case Json::value_t::boolean:
        return "booleano";
    // The JSON library stores signed and unsigned integers as separate kinds; messages name both
    // the same way.
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "inteiro";
    case Json::value_t::number_float:
        return "número decimal";
    default:
        return "valor desconhecido";
    }
}

// Being noreturn, this and `missing` let a caller go straight on to the conversion after its
// check, with no return in the failing branch.
[[noreturn]] void wrongType(std::string_view key, const char *expected, const Json &got)
{
    throw DecodingError(QStringLiteral("campo \"%1\": esperado %2, recebido %3")
                            .arg(keyName(key), QString::fromLatin1(expected), QString::fromLatin1(typeName(got))));
}

[[noreturn]] void missing(std::string_view key)
{
    throw DecodingError(QStringLiteral("campo obrigatório \"%1\" ausente").arg(keyName(key)));
}

// The pointer leads into `obj`, so it must not outlive that object or a change to it. Null and
// absent both give nullptr, which is why no reader can tell them apart.
const Json *find(const Json &obj, std::string_view key)
{
    // The key as it is: an object's lookup compares views, no copy is made.
    const auto it = obj.find(key);
    if (it == obj.end() || it->is_null())
        return nullptr;
    return &*it;
}

const Json &required(const Json &obj, std::string_view key)
{
    // The object check comes first, so a record that is a list or a text is reported as such and
    // not as a missing key.
    const Json *v = find(object(obj, "registro"), key);
    if (!v)
        missing(key);
    return *v;
}

bool isInteger(const Json &v) { return v.is_number_integer(); }

qint64 toInt(std::string_view key, const Json &v)
{
    // A decimal is refused even when its value is whole, such as 7.0.
    if (!isInteger(v))
        wrongType(key, "inteiro", v);
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // An unsigned value above 9223372036854775807 would turn negative in a qint64, so it is
        // refused before the cast.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max()))
            wrongType(key, "inteiro de 64 bits", v);
        return static_cast<qint64>(u);
    }
    return v.get<std::int64_t>();
}

int toInt32(std::string_view key, const Json &v)
{
    const qint64 n = toInt(key, v);
    // 3000000000 passes the 64-bit read but is refused here, where a plain cast would change its
    // value.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        wrongType(key, "inteiro de 32 bits", v);
    return static_cast<int>(n);
}

double toNumber(std::string_view key, const Json &v)
{
    // Integers are accepted as well, so 7 reads as 7.0; beyond 2^53 a double may no longer hold
    // them exactly.
    if (!v.is_number())
        wrongType(key, "número", v);
    return v.get<double>();
}

QString toString(std::string_view key, const Json &v)
{
    if (!v.is_string())
        wrongType(key, "texto", v);
    const auto &s = v.get_ref<const std::string &>();
    // The size is passed along, so a zero byte inside the text does not cut it short.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

bool toBool(std::string_view key, const Json &v)
{
    if (!v.is_boolean())
        wrongType(key, "booleano", v);
    return v.get<bool>();
}

} // namespace

const Json &object(const Json &value, std::string_view what)
{
    if (!value.is_object())
        throw DecodingError(QStringLiteral("%1: esperado objeto, recebido %2")
                                .arg(keyName(what), QString::fromLatin1(typeName(value))));
    return value;
}

// The object test comes before the lookup, so a list or a text gives false.
bool present(const Json &obj, std::string_view key) { return obj.is_object() && find(obj, key) != nullptr; }

int requireInt(const Json &obj, std::string_view key) { return toInt32(key, required(obj, key)); }
qint64 requireInt64(const Json &obj, std::string_view key) { return toInt(key, required(obj, key)); }
double requireNumber(const Json &obj, std::string_view key) { return toNumber(key, required(obj, key)); }
QString requireString(const Json &obj, std::string_view key) { return toString(key, required(obj, key)); }
bool requireBool(const Json &obj, std::string_view key) { return toBool(key, required(obj, key)); }

QStringList requireStringList(const Json &obj, std::string_view key)
{
    const Json &v = required(obj, key);
    if (!v.is_array())
        wrongType(key, "lista", v);
    QStringList out;
    out.reserve(static_cast<qsizetype>(v.size()));
    // Elements are as strict as single members: ["a", null] throws, and the message names the
    // list's key, not the position.
    for (const Json &e : v)
        out.append(toString(key, e));
    return out;
}

// The fallback stands in for an absent or null member only; the text "5" throws, as does a number
// outside the int range.
int intOr(const Json &obj, std::string_view key, int fallback)
{
    const Json *v = find(object(obj, "registro"), key);
    return v ? toInt32(key, *v) : fallback;
}

double numberOr(const Json &obj, std::string_view key, double fallback)
{
    const Json *v = find(object(obj, "registro"), key);
    return v ? toNumber(key, *v) : fallback;
}

// An empty text counts as present, so "" is returned as it is and does not give way to the
// fallback.
QString stringOr(const Json &obj, std::string_view key, const QString &fallback)
{
    const Json *v = find(object(obj, "registro"), key);
    return v ? toString(key, *v) : fallback;
}

bool boolOr(const Json &obj, std::string_view key, bool fallback)
{
    const Json *v = find(object(obj, "registro"), key);
    return v ? toBool(key, *v) : fallback;
}

// No value means absent or null, which keeps a received 0 distinct from nothing.
std::optional<int> optionalInt(const Json &obj, std::string_view key)
{
    const Json *v = find(object(obj, "registro"), key);
    return v ? std::optional<int>(toInt32(key, *v)) : std::nullopt;
}

std::optional<double> optionalNumber(const Json &obj, std::string_view key)
{
    const Json *v = find(object(obj, "registro"), key);
    return v ? std::optional<double>(toNumber(key, *v)) : std::nullopt;
}

std::optional<QString> optionalString(const Json &obj, std::string_view key)
{
    const Json *v = find(object(obj, "registro"), key);
    return v ? std::optional<QString>(toString(key, *v)) : std::nullopt;
}

// Has three outcomes, so a caller can tell a received false from a member that was not sent.
std::optional<bool> optionalBool(const Json &obj, std::string_view key)
{
    const Json *v = find(object(obj, "registro"), key);
    return v ? std::optional<bool>(toBool(key, *v)) : std::nullopt;
}

std::optional<QString> textIfString(const Json &obj, std::string_view key)
{
    if (!obj.is_object())
        return std::nullopt;
    const Json *v = find(obj, key);
    // A member of another type gives no value here, where optionalString would throw.
    return v && v->is_string() ? std::optional<QString>(QString::fromStdString(v->get<std::string>())) : std::nullopt;
}

} // namespace JsonRead
