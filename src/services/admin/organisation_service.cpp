/*
 * Maps each organisation operation to one HTTP call. A constant endpoint holds the method, path,
 * accepted status and failure rules; the operation fills the path's %1, adds a JSON body where one
 * is needed, and passes the request to Http::fetch with a decoder, or to Http::perform when the
 * reply's content is not used. The operations are plain functions that return the task without
 * awaiting it, so errors reach whoever awaits that task.
 */
#include "services/admin/organisation_service.h"

#include "services/http_query.h"
#include "services/http_request.h"
#include "services/request_guards.h"


namespace {

// The guarded calls: a refusal is the operation's fixed text with the status;
// any other failure becomes "Erro de conexão: <text form>", logged first.
Http::Endpoint guarded(const char *method, const char *path, const char *refusal, const char *operation)
{
    // 200 is the one accepted status here, so an operation answered with 201 can't use this
    // helper. The texts hold accented letters, hence fromUtf8().
    return Http::Endpoint(method, QString::fromUtf8(path), 200, Refuse::fixed(QString::fromUtf8(refusal)),
                          Guard::all("Erro de conexão: ", QString::fromUtf8(operation)));
}

// The unguarded calls refuse with the reply's `message`, which must be a text.
Http::Endpoint byMessage(const char *method, const char *path, int accepted = 200)
{
    // The default suits the updates and deletions; the create endpoints pass 201 instead.
    return Http::Endpoint(method, QString::fromUtf8(path), accepted, Refuse::message());
}

// Here %1 stands for the whole query string, not an id: page 2 with 20 users gives
// "page=2&limit=20".
const Http::Endpoint kUsers = guarded("GET", "/api/users?%1", "Falha ao carregar usuários.", "getAllUsers");
const Http::Endpoint kUserStatus =
    guarded("PUT", "/api/users/%1/status", "Falha ao atualizar o status do usuário.", "updateUserStatus");
const Http::Endpoint kUserRole =
    guarded("PUT", "/api/users/%1/role", "Falha ao atualizar o cargo do usuário.", "updateUserRole");
const Http::Endpoint kUserFunction =
    guarded("PUT", "/api/users/%1/funcao", "Falha ao atualizar a função do usuário.", "updateUserFunction");
// Built directly because neither helper fits: it takes the reply's message as byMessage() does,
// but adds a fallback text and the guard.
const Http::Endpoint kResetPassword("POST", "/api/users/%1/reset-password", 200,
                                    Refuse::messageOr("Falha ao redefinir a senha."),
                                    Guard::all("Erro de conexão: ", "adminResetPassword"));

const Http::Endpoint kRoles = guarded("GET", "/api/roles", "Falha ao carregar cargos.", "getRoles");
// Changes to the catalogue pass on the backend's own reason for a refusal, whereas reading it
// reports a fixed text. Departments and functions follow the same split.
const Http::Endpoint kCreateRole = byMessage("POST", "/api/roles", 201);
const Http::Endpoint kUpdateRole = byMessage("PUT", "/api/roles/%1");
const Http::Endpoint kDeleteRole = byMessage("DELETE", "/api/roles/%1");

const Http::Endpoint kDepartamentos =
    guarded("GET", "/api/departamentos", "Falha ao carregar departamentos.", "getDepartamentos");
const Http::Endpoint kCreateDepartamento = byMessage("POST", "/api/departamentos", 201);
const Http::Endpoint kUpdateDepartamento = byMessage("PUT", "/api/departamentos/%1");
const Http::Endpoint kDeleteDepartamento = byMessage("DELETE", "/api/departamentos/%1");

const Http::Endpoint kFuncoes =
    guarded("GET", "/api/funcoes?departamento_id=%1", "Falha ao carregar funções.", "getFuncoes");
const Http::Endpoint kCreateFuncao = byMessage("POST", "/api/funcoes", 201);
const Http::Endpoint kUpdateFuncao = byMessage("PUT", "/api/funcoes/%1");
const Http::Endpoint kDeleteFuncao = byMessage("DELETE", "/api/funcoes/%1");

// The body shared by creating and renaming roles, departments and functions; createFuncao() adds
// the department to it.
Json named(const QString &nome)
{
    Json body = Json::object();
    body["nome"] = toJsonValue(nome);
    return body;
}

// The reply's object: a catalogue entry.
Json replyObject(const Json &json) { return JsonRead::object(json, "resposta"); }

// The reply array's objects, in its order; anything else in it fails.
QList<Json> objectList(const Json &json)
{
    // One element that is not an object fails the whole list, so a caller does not receive a
    // catalogue with entries silently left out.
    return JsonRead::list(json, "lista", [](const Json &element) -> Json {
        return JsonRead::object(element, "elemento da lista");
    });
}

// Decodes a page whose entries stand under "users", each read by UserProfile::fromJson.
PaginatedResult<UserProfile> userPage(const Json &json)
{
    return PaginatedResult<UserProfile>::fromJson(json, "users", &UserProfile::fromJson);
}

// A reply without the password fails here, so the caller does not mistake an empty text for a new
// password.
QString temporaryPassword(const Json &json)
{
    return JsonRead::requireString(replyObject(json), "temporary_password");
}

} // namespace

// ------------------------------------------------------------------- users

QCoro::Task<PaginatedResult<UserProfile>> OrganisationService::getAllUsers(int pageSize, int page, const QString &search)
{
    // The page and its size are sent as given, without a range check. An empty search is left out
    // altogether, so the backend sees no `search` parameter. The reference to the search text is
    // read before the method returns, so a temporary may be passed.
    QList<std::pair<QString, QString>> query{{QStringLiteral("page"), QString::number(page)},
                                             {QStringLiteral("limit"), QString::number(pageSize)}};
    if (!search.isEmpty())
        query.append({QStringLiteral("search"), search});
    return Http::fetch(kUsers.now(Http::formQuery(query)), &userPage);
}

QCoro::Task<> OrganisationService::updateUserStatus(int userId, bool isActive)
{
    Json body = Json::object();
    body["is_active"] = isActive;
    return Http::perform(kUserStatus.now(userId).withJson(std::move(body)));
}

QCoro::Task<> OrganisationService::updateUserRole(int userId, UserRole role)
{
    Json body = Json::object();
    // The role travels as its name under "cargo", not as the enumeration's number, so reordering
    // the enumeration would not change what is sent.
    body["cargo"] = toJsonValue(UserRoles::name(role));
    return Http::perform(kUserRole.now(userId).withJson(std::move(body)));
}

QCoro::Task<> OrganisationService::updateUserFunction(int userId, int funcaoId)
{
    Json body = Json::object();
    // Sends the numeric id of a job function, as found in the entries from getFuncoes(), not its
    // name.
    body["funcao_id"] = funcaoId;
    return Http::perform(kUserFunction.now(userId).withJson(std::move(body)));
}

QCoro::Task<QString> OrganisationService::adminResetPassword(int userId)
{
    // Sends no body: the user is named by the path alone, and the new password comes from the
    // reply.
    return Http::fetch(kResetPassword.now(userId), &temporaryPassword);
}

// ------------------------------------------------------------------- roles

QCoro::Task<QList<Json>> OrganisationService::getRoles() { return Http::fetch(kRoles.now(), &objectList); }

QCoro::Task<Json> OrganisationService::createRole(QString nome)
{
    // The reply to a create or rename is the entry itself, handed back as JSON so the caller can
    // read it without fetching the list again.
    return Http::fetch(kCreateRole.now().withJson(named(nome)), &replyObject);
}

QCoro::Task<Json> OrganisationService::updateRole(int id, QString nome)
{
    return Http::fetch(kUpdateRole.now(id).withJson(named(nome)), &replyObject);
}

// Success is the status alone; the reply's content is not decoded.
QCoro::Task<> OrganisationService::deleteRole(int id) { return Http::perform(kDeleteRole.now(id)); }

// ------------------------------------------------ departments and functions

QCoro::Task<QList<Json>> OrganisationService::getDepartamentos() { return Http::fetch(kDepartamentos.now(), &objectList); }

QCoro::Task<Json> OrganisationService::createDepartamento(QString nome)
{
    return Http::fetch(kCreateDepartamento.now().withJson(named(nome)), &replyObject);
}

QCoro::Task<Json> OrganisationService::updateDepartamento(int id, QString nome)
{
    return Http::fetch(kUpdateDepartamento.now(id).withJson(named(nome)), &replyObject);
}

QCoro::Task<> OrganisationService::deleteDepartamento(int id) { return Http::perform(kDeleteDepartamento.now(id)); }

// The department goes into the query, so one call covers one department's functions, not the whole
// catalogue.
QCoro::Task<QList<Json>> OrganisationService::getFuncoes(int departamentoId)
{
    return Http::fetch(kFuncoes.now(departamentoId), &objectList);
}

QCoro::Task<Json> OrganisationService::createFuncao(QString nome, int departamentoId)
{
    // Extends the shared body: "Recepção" in department 3 becomes {"nome": "Recepção",
    // "departamento_id": 3}.
    Json body = named(nome);
    body["departamento_id"] = departamentoId;
    return Http::fetch(kCreateFuncao.now().withJson(std::move(body)), &replyObject);
}

// Only the name is sent, so this call names no new department for the function.
QCoro::Task<Json> OrganisationService::updateFuncao(int id, QString nome)
{
    return Http::fetch(kUpdateFuncao.now(id).withJson(named(nome)), &replyObject);
}

// The function's own id is enough here; its department is not part of the path.
QCoro::Task<> OrganisationService::deleteFuncao(int id) { return Http::perform(kDeleteFuncao.now(id)); }
