/*
 * Reads board tasks from JSON, writes the editable part back, and converts a task's status to and
 * from its text. KanbanTask::fromJson() takes the id through idText() and the status through
 * statusFromString(), which searches kStatuses by the names toShortString() gives, so each name is
 * spelled in one place.
 */
#include "models/tasks/kanban_model.h"

#include "models/usuario_perfil_model.h"

#include <array>

using namespace JsonRead;

namespace {

constexpr std::array kStatuses{KanbanStatus::todo, KanbanStatus::inProgress, KanbanStatus::done,
                               KanbanStatus::archived};

// A number keeps the text JSON writes for it (17, 17.5); a text stays as it is.
QString idText(const Json &json)
{
    const auto it = json.find("id");
    if (it == json.end() || it->is_null())
        throw DecodingError(QStringLiteral("campo obrigatório \"id\" ausente"));
    if (it->is_string())
        return qstr(it->get<std::string>());
    if (it->is_number())
        return qstr(it->dump());
    throw DecodingError(QStringLiteral("campo \"id\": esperado número ou texto"));
}

} // namespace

// The return after the switch is reached only by a value outside the four members, such as a cast
// integer.
QString toShortString(KanbanStatus status)
{
    switch (status) {
    case KanbanStatus::todo:
        return QStringLiteral("todo");
    case KanbanStatus::inProgress:
        return QStringLiteral("inProgress");
    case KanbanStatus::done:
        return QStringLiteral("done");
    case KanbanStatus::archived:
        return QStringLiteral("archived");
    }
    return QStringLiteral("todo");
}

KanbanStatus statusFromString(const QString &text)
{
    for (KanbanStatus status : kStatuses)
        if (toShortString(status) == text)
            return status;
    return KanbanStatus::todo;
}

KanbanTask KanbanTask::fromJson(const Json &json)
{
    object(json, "KanbanTask");
    KanbanTask t;
    t.id = idText(json);
    t.title = requireString(json, "title");
    t.description = requireString(json, "description");
    t.status = statusFromString(requireString(json, "status"));
    t.order = intOr(json, "task_order", 0);
    t.assignedUserId = optionalInt(json, "assigned_user_id");
    t.assignedUserName = optionalString(json, "assigned_user_name");
    return t;
}

Json KanbanTask::toJson() const
{
    Json json = Json::object();
    json["title"] = toJsonValue(title);
    json["description"] = toJsonValue(description);
    return json;
}

// Fills the aggregate by position, id then name. It needs the full UserProfile type, which the
// header only forward-declares.
AssignableUser AssignableUser::fromProfile(const UserProfile &profile) { return {profile.id, profile.nome}; }
