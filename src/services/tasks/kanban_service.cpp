/*
 * Carries the task board's operations to the backend: the constants fix method, path, success
 * status and refusal text, and the methods fill in the base address, the id and the JSON body.
 * Operations that give back tasks go through Http::fetch with a reader for the reply; the others
 * use Http::perform. Any id placed in a path passes through idSegment first. The user list is the
 * exception: it comes from OrganisationService and is converted by usersOf.
 */
#include "services/tasks/kanban_service.h"

#include "services/http_request.h"
#include "services/admin/organisation_service.h"
#include "utils/api_constants.h"

namespace {

const Http::Endpoint kTasks("GET", "/api/kanban/tasks", 200, Refuse::plain("Falha ao carregar as tarefas da API."));
const Http::Endpoint kArchived("GET", "/api/kanban/tasks/archived", 200,
                               Refuse::plain("Falha ao carregar as tarefas arquivadas."));
const Http::Endpoint kCreate("POST", "/api/kanban/tasks", 201, Refuse::plain("Falha ao criar a tarefa."));
const Http::Endpoint kUpdate("PUT", "/api/kanban/tasks/%1", 200,
                             Refuse::plainWithStatusAndBody("Falha ao atualizar a tarefa. Status: "));
const Http::Endpoint kStatus("PUT", "/api/kanban/tasks/%1/status", 200,
                             Refuse::plain("Falha ao atualizar o status da tarefa."));
const Http::Endpoint kAssign("PUT", "/api/kanban/tasks/%1/assign", 200, Refuse::plain("Falha ao atribuir a tarefa."));
const Http::Endpoint kDelete("DELETE", "/api/kanban/tasks/%1", 200, Refuse::plain("Falha ao excluir a tarefa."));
const Http::Endpoint kArchiveCompleted("POST", "/api/kanban/tasks/archive-completed", 200,
                                       Refuse::plain("Falha ao arquivar as tarefas concluídas."));
const Http::Endpoint kUnarchive("POST", "/api/kanban/tasks/%1/unarchive", 200,
                                Refuse::plain("Falha ao desarquivar a tarefa."));

constexpr int kUserLimit = 1000;

// The ids come from the backend; each stays one path segment whatever it holds.
QString idSegment(const QString &id) { return Http::pathSegment(id); }

// Takes the task by value so that the coroutine's own frame keeps it alive while it is awaited.
// Both the await and the conversion stand inside the try, so one profile that fails to convert
// loses the whole list, not just that entry.
QCoro::Task<QList<AssignableUser>> usersOf(QCoro::Task<PaginatedResult<UserProfile>> page)
{
    QList<AssignableUser> users;
    try {
        const PaginatedResult<UserProfile> result = co_await std::move(page);
        users.reserve(result.items.size());
        for (const UserProfile &profile : result.items)
            users.append(AssignableUser::fromProfile(profile));
    } catch (const std::exception &) {
        // The caught error's type and text are dropped here; a caller sees this one sentence
        // whatever went wrong.
        throw PlainException(QStringLiteral("Falha ao carregar a lista de usuários."));
    }
    co_return users;
}

} // namespace

// The address is copied once, so an instance keeps the one it was made with even if ApiConstants
// later gives another.
KanbanService::KanbanService() : m_baseUrl(ApiConstants::baseUrl()) {}

QCoro::Task<QList<KanbanTask>> KanbanService::fetchTasks() const
{
    return Http::fetch(kTasks.at(m_baseUrl), Http::byCharset(Http::listOf(&KanbanTask::fromJson, "tarefas")));
}

QCoro::Task<QList<KanbanTask>> KanbanService::fetchArchivedTasks() const
{
    return Http::fetch(kArchived.at(m_baseUrl), Http::byCharset(Http::listOf(&KanbanTask::fromJson, "tarefas")));
}

// Only the two texts are sent. The task returned is read from the reply, which makes it the source
// of the new id and of any other field.
QCoro::Task<KanbanTask> KanbanService::createTask(QString title, QString description) const
{
    Json body = Json::object();
    body["title"] = toJsonValue(title);
    body["description"] = toJsonValue(description);
    return Http::fetch(kCreate.at(m_baseUrl).withJson(std::move(body)), Http::byCharset(&KanbanTask::fromJson));
}

// The id serves in the path, while the body is whatever toJson writes for the whole task, not just
// the changed fields. The result is built from the reply, so it can differ from the `task` passed
// in.
QCoro::Task<KanbanTask> KanbanService::updateTask(KanbanTask task) const
{
    return Http::fetch(kUpdate.at(m_baseUrl, idSegment(task.id)).withJson(task.toJson()),
                       Http::byCharset(&KanbanTask::fromJson));
}

QCoro::Task<void> KanbanService::updateTaskStatus(QString id, KanbanStatus status) const
{
    Json body = Json::object();
    body["status"] = toJsonValue(toShortString(status));
    return Http::perform(kStatus.at(m_baseUrl, idSegment(id)).withJson(std::move(body)));
}

// The key is sent in both cases: user 7 gives {"user_id":7}, and no user gives {"user_id":null},
// which is how an assignment is cleared rather than left as it was.
QCoro::Task<void> KanbanService::assignTask(QString id, std::optional<int> userId) const
{
    Json body = Json::object();
    body["user_id"] = userId ? Json(*userId) : Json(nullptr);
    return Http::perform(kAssign.at(m_baseUrl, idSegment(id)).withJson(std::move(body)));
}

QCoro::Task<void> KanbanService::deleteTask(QString id) const
{
    return Http::perform(kDelete.at(m_baseUrl, idSegment(id)));
}

QCoro::Task<void> KanbanService::archiveCompletedTasks() const { return Http::perform(kArchiveCompleted.at(m_baseUrl)); }

QCoro::Task<void> KanbanService::unarchiveTask(QString id) const
{
    return Http::perform(kUnarchive.at(m_baseUrl, idSegment(id)));
}

// Uses neither m_baseUrl nor the endpoints above. Users beyond kUserLimit are not fetched, and
// nothing tells the caller that the list was cut.
QCoro::Task<QList<AssignableUser>> KanbanService::fetchUsers() const
{
    return usersOf(OrganisationService::getAllUsers(kUserLimit));
}
