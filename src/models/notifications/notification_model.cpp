#include "models/notifications/notification_model.h"

#include "models/iso_date_time.h"

using namespace JsonRead;

namespace {

// Any JSON value becomes its text form: a text stays as it is, a number or a
// truth value is written as JSON writes it (42, 4.5, true).
std::optional<QString> anyAsText(const Json &json, std::string_view key)
{
    const auto it = json.find(std::string(key));
    if (it == json.end() || it->is_null())
        return std::nullopt;
    const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

NotificationModel NotificationModel::fromJson(const Json &json)
{
    object(json, "NotificationModel");
    NotificationModel n;
    n.id = requireInt(json, "id");
    n.title = requireString(json, "title");
    n.body = optionalString(json, "body");
    n.type = optionalString(json, "type");
    n.related_id = anyAsText(json, "related_id");
    n.is_read = boolOr(json, "is_read", false);
    n.created_at = IsoDateTime::require(json, "created_at").toLocalTime();
    return n;
}

NotificationModel NotificationModel::markedAsRead() const
{
    NotificationModel copy = *this;
    copy.is_read = true;
    return copy;
}
