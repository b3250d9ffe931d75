#include "models/notices/noticias_model.h"

#include "models/iso_date_time.h"

#include <QRegularExpression>

using namespace JsonRead;

namespace {

// The text form of a JSON value: a text as it is, anything else as written.
QString textForm(const Json &value)
{
    if (value.is_string())
        return qstr(value.get<std::string>());
    return qstr(value.dump());
}

// Digits with an optional sign, blanks around them ignored; 0 otherwise.
int lenientId(const Json &obj)
{
    if (!present(obj, "id"))
        return 0;
    const QString text = textForm(obj.at("id")).trimmed();
    static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return 0;
    bool ok = false;
    const int id = text.toInt(&ok);
    return ok ? id : 0;
}

// A date only from a text that reads as ISO 8601; anything else is none.
std::optional<QDateTime> lenientDate(const Json &obj, const char *key)
{
    const auto it = obj.find(key);
    if (it == obj.end() || !it->is_string())
        return std::nullopt;
    return IsoDateTime::parse(qstr(it->get<std::string>()));
}

} // namespace

Notice Notice::fromJson(const Json &json)
{
    object(json, "Notice");
    Notice n;
    n.id = lenientId(json);
    n.title = stringOr(json, "title", QString());
    n.tag = stringOr(json, "tag", QString());
    n.tag_color = stringOr(json, "tag_color", QStringLiteral("#808080"));
    n.created_at = lenientDate(json, "created_at");
    if (present(json, "author_name"))
        n.author_name = textForm(json.at("author_name"));
    n.updated_at = lenientDate(json, "updated_at");
    n.last_modified_by_name = optionalString(json, "last_modified_by_name");
    n.content = stringOr(json, "content", QString());
    n.image_url = optionalString(json, "image_url");
    n.pdf_url = optionalString(json, "pdf_url");
    n.is_pinned = boolOr(json, "is_pinned", false);
    return n;
}

Json Notice::toJson() const
{
    Json j = Json::object();
    j["id"] = id;
    j["title"] = toJsonValue(title);
    j["tag"] = toJsonValue(tag);
    j["tag_color"] = toJsonValue(tag_color);
    j["content"] = toJsonValue(content);
    j["image_url"] = toJsonValue(image_url);
    j["pdf_url"] = toJsonValue(pdf_url);
    return j;
}
