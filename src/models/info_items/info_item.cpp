/*
 * Gives typed read access to info items that remain plain JSON objects. The text readers share one
 * helper that turns an absent or wrongly typed member into no value, and `isMedia` builds on
 * `type`. `listFromJson` is the strict side: an element that is not an object is an error.
 */
#include "models/info_items/info_item.h"

namespace {

std::optional<QString> text(const InfoItem &item, const char *key) { return JsonRead::textIfString(item, key); }

} // namespace

namespace InfoItems {

std::optional<qint64> id(const InfoItem &item)
{
    if (!item.is_object())
        return std::nullopt;
    const auto it = item.find("id");
    // Signed and unsigned integers both pass; a decimal such as 7.0 gives no id.
    if (it == item.end() || !it->is_number_integer())
        return std::nullopt;
    return it->get<qint64>();
}

QString type(const InfoItem &item) { return text(item, "type").value_or(QString()); }

std::optional<QString> title(const InfoItem &item) { return text(item, "title"); }

std::optional<QString> content(const InfoItem &item) { return text(item, "content"); }

bool isMedia(const InfoItem &item)
{
    const QString kind = type(item);
    return kind == typeImage || kind == typePdf;
}

QList<InfoItem> listFromJson(const Json &array)
{
    return JsonRead::list(array, "itens", [](const Json &element) -> InfoItem {
        if (!element.is_object())
            throw DecodingError(QStringLiteral("itens: cada item deve ser um objeto"));
        return element;
    });
}

} // namespace InfoItems
