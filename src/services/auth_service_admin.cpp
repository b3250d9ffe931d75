// The administration calls of AuthService: users, the role catalogue,
// departments and job functions, vacation requests.

#include "services/auth_service.h"

#include "services/api_exception.h"
#include "services/api_helper.h"
#include "services/request_guards.h"

#include <QUrlQuery>

#include <functional>

namespace {

const QString kConnectionError = QStringLiteral("Erro de conexão: ");

// Throws the operation's failure for a refused reply.
using Refuse = std::function<void(const HttpReply &)>;

// The operation's fixed text with the reply's status.
Refuse fixedText(const char *text)
{
    // The text is copied into the lambda as a QString, so it stays valid while the request is
    // suspended. UTF-8 is needed for the accented letters in these texts.
    return [message = QString::fromUtf8(text)](const HttpReply &reply) -> void {
        throw ApiException(message, reply.status);
    };
}

// The reply's `message` with its status. Without a fallback, a body that is
// not JSON or has no text `message` fails with that decoding error.
Refuse replyMessage(std::optional<QString> fallback = std::nullopt)
{
    // The fallback is captured by value because the lambda runs only after the reply has arrived,
    // long after this function returned.
    return [fallback](const HttpReply &reply) -> void {
        // Parsing comes before the choice of text, so a fallback covers a missing message but not
        // a body that is not JSON.
        const Json json = parseJsonUtf8(reply.body);
        JsonRead::object(json, "resposta");
        if (!fallback)
            throw ApiException(JsonRead::requireString(json, "message"), reply.status);
        throw ApiException(JsonRead::optionalString(json, "message").value_or(*fallback), reply.status);
    };
}

// withId("/api/users/", 5, "/role") gives "/api/users/5/role". The parts are read as Latin-1, so
// they have to stay plain ASCII; accented text belongs in fixedText.
QString withId(const char *prefix, int id, const char *suffix = "")
{
    return QString::fromLatin1(prefix) + QString::number(id) + QString::fromLatin1(suffix);
}

// The body shared by roles, departments and job functions; createFuncao adds a member to it.
Json named(const QString &nome)
{
    Json body = Json::object();
    body["nome"] = toJsonValue(nome);
    return body;
}

// Sends one request with the usual headers; the reply when its status is the
// accepted one, otherwise `refuse` throws.
QCoro::Task<HttpReply> call(QByteArray method, QUrl url, std::optional<Json> body, int accepted, Refuse refuse)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    // Stays empty when there is no body, which is different from sending an empty JSON object.
    std::optional<QByteArray> bytes;
    if (body)
        bytes = encodeJson(*body);
    const HttpReply reply = co_await Http::send(std::move(method), std::move(url), headers, std::move(bytes));
    // The accepted status is matched exactly. A refuse function has to throw: if it returned, the
    // refused reply would be handed on below as a good one.
    if (reply.status != accepted)
        refuse(reply);
    co_return reply;
}

// For calls whose success is told by the status alone; the body of an accepted reply is never
// parsed, so it may be empty.
QCoro::Task<> voidCall(QByteArray method, QUrl url, std::optional<Json> body, int accepted, Refuse refuse)
{
    co_await call(std::move(method), std::move(url), std::move(body), accepted, std::move(refuse));
}

// The reply's object: a catalogue entry or a vacation request.
QCoro::Task<Json> objectCall(QByteArray method, QUrl url, Json body, int accepted, Refuse refuse)
{
    std::optional<Json> content = std::move(body);
    const HttpReply reply = co_await call(std::move(method), std::move(url), std::move(content), accepted,
                                          std::move(refuse));
    // Reached only with the accepted status, since call throws on the others; an accepted reply
    // that is not a JSON object still fails here.
    Json json = parseJsonUtf8(reply.body);
    JsonRead::object(json, "resposta");
    co_return json;
}

// The role calls read the body as JSON before they look at the status.
QCoro::Task<Json> roleCall(QByteArray method, QUrl url, Json body, int accepted)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    std::optional<QByteArray> bytes = encodeJson(body);
    const HttpReply reply = co_await Http::send(std::move(method), std::move(url), headers, std::move(bytes));
    Json json = parseJsonUtf8(reply.body);
    // The refusal is built and run on the spot. It always throws, so the object check below
    // concerns accepted replies only.
    if (reply.status != accepted)
        replyMessage()(reply);
    JsonRead::object(json, "resposta");
    co_return json;
}

// The reply array's objects, in its order; anything else in it fails.
QCoro::Task<QList<Json>> objectList(QUrl url, Refuse refuse)
{
    QByteArray method("GET");
    std::optional<Json> noBody;
    const HttpReply reply = co_await call(std::move(method), std::move(url), std::move(noBody), 200,
                                          std::move(refuse));
    const Json json = parseJsonUtf8(reply.body);
    // Each element is checked and passed on as raw JSON, so one element that is not an object
    // fails the whole list rather than being dropped.
    co_return JsonRead::list(json, "lista", [](const Json &element) -> Json {
        return JsonRead::object(element, "elemento da lista");
    });
}

// The size comes before the page here, while the query lists the page first. Both are int, so
// swapped arguments would compile: readUsers(20, 3) asks for page=3&limit=20.
QCoro::Task<PaginatedResult<UserProfile>> readUsers(int pageSize, int page)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("page"), QString::number(page));
    query.addQueryItem(QStringLiteral("limit"), QString::number(pageSize));
    QByteArray method("GET");
    std::optional<Json> noBody;
    Refuse refuse = fixedText("Falha ao carregar usuários.");
    const HttpReply reply = co_await call(std::move(method), Http::apiUrl(QStringLiteral("/api/users"), query),
                                          std::move(noBody), 200, std::move(refuse));
    // The page's entries are under "users", and each is converted by UserProfile::fromJson.
    co_return PaginatedResult<UserProfile>::fromJson(parseJsonUtf8(reply.body), "users", &UserProfile::fromJson);
}

QCoro::Task<QString> readTemporaryPassword(int userId)
{
    QByteArray method("POST");
    std::optional<Json> noBody;
    Refuse refuse = replyMessage(QStringLiteral("Falha ao redefinir a senha."));
    // A refusal is thrown inside call, so the lines below read the password from a 200 reply only.
    const HttpReply reply = co_await call(std::move(method), Http::apiUrl(withId("/api/users/", userId, "/reset-password")),
                                          std::move(noBody), 200, std::move(refuse));
    const Json json = parseJsonUtf8(reply.body);
    JsonRead::object(json, "resposta");
    co_return JsonRead::requireString(json, "temporary_password");
}

// Joins the void request with its fixed refusal text and the guard. The accepted status is 200 for
// all its users, so a call that expects another needs voidCall directly.
QCoro::Task<> guardedVoid(QByteArray method, QUrl url, Json body, const char *refusal, const char *operation)
{
    // The two C strings become QStrings before the request can suspend, so nothing later depends
    // on the pointers.
    return Guard::all(voidCall(std::move(method), std::move(url), std::move(body), 200, fixedText(refusal)),
                      kConnectionError, QString::fromLatin1(operation));
}

// The list counterpart of guardedVoid: the guard also covers the reading of the array, not only
// the transport.
QCoro::Task<QList<Json>> guardedList(QUrl url, const char *refusal, const char *operation)
{
    return Guard::all(objectList(std::move(url), fixedText(refusal)), kConnectionError,
                      QString::fromLatin1(operation));
}

} // namespace

// ------------------------------------------------------------------- users

QCoro::Task<PaginatedResult<UserProfile>> AuthService::getAllUsers(int pageSize, int page)
{
    // The whole of readUsers runs under the guard, so a malformed page is reported like a lost
    // connection.
    return Guard::all(readUsers(pageSize, page), kConnectionError, QStringLiteral("getAllUsers"));
}

QCoro::Task<> AuthService::updateUserStatus(int userId, bool isActive)
{
    Json body = Json::object();
    // Sent as a JSON boolean, not as text or 0/1.
    body["is_active"] = isActive;
    return guardedVoid("PUT", Http::apiUrl(withId("/api/users/", userId, "/status")), std::move(body),
                       "Falha ao atualizar o status do usuário.", "updateUserStatus");
}

QCoro::Task<> AuthService::updateUserRole(int userId, UserRole role)
{
    Json body = Json::object();
    // The role travels by name, so reordering the enumeration does not change what is sent.
    body["cargo"] = toJsonValue(UserRoles::name(role));
    return guardedVoid("PUT", Http::apiUrl(withId("/api/users/", userId, "/role")), std::move(body),
                       "Falha ao atualizar o cargo do usuário.", "updateUserRole");
}

QCoro::Task<> AuthService::updateUserFunction(int userId, int funcaoId)
{
    Json body = Json::object();
    // Sent as a JSON number; the id is that of an entry listed by getFuncoes.
    body["funcao_id"] = funcaoId;
    return guardedVoid("PUT", Http::apiUrl(withId("/api/users/", userId, "/funcao")), std::move(body),
                       "Falha ao atualizar a função do usuário.", "updateUserFunction");
}

QCoro::Task<QString> AuthService::adminResetPassword(int userId)
{
    return Guard::all(readTemporaryPassword(userId), kConnectionError, QStringLiteral("adminResetPassword"));
}

// ------------------------------------------------------------------- roles

QCoro::Task<QList<Json>> AuthService::getRoles()
{
    return guardedList(Http::apiUrl(QStringLiteral("/api/roles")), "Falha ao carregar cargos.", "getRoles");
}

QCoro::Task<Json> AuthService::createRole(QString nome)
{
    // Roles go through roleCall, which parses before it looks at the status; departments and
    // functions use objectCall, which does it the other way round.
    return roleCall("POST", Http::apiUrl(QStringLiteral("/api/roles")), named(nome), 201);
}

QCoro::Task<Json> AuthService::updateRole(int id, QString nome)
{
    return roleCall("PUT", Http::apiUrl(withId("/api/roles/", id)), named(nome), 200);
}

QCoro::Task<> AuthService::deleteRole(int id)
{
    // The body is absent, and replyMessage without a fallback means a refusal is reported in the
    // backend's own words.
    return voidCall("DELETE", Http::apiUrl(withId("/api/roles/", id)), std::nullopt, 200, replyMessage());
}

// ------------------------------------------------ departments and functions

QCoro::Task<QList<Json>> AuthService::getDepartamentos()
{
    return guardedList(Http::apiUrl(QStringLiteral("/api/departamentos")), "Falha ao carregar departamentos.",
                       "getDepartamentos");
}

QCoro::Task<Json> AuthService::createDepartamento(QString nome)
{
    // Gives back the created entry as the backend sent it, so the caller can take the new id from
    // there if the reply holds one.
    return objectCall("POST", Http::apiUrl(QStringLiteral("/api/departamentos")), named(nome), 201, replyMessage());
}

QCoro::Task<Json> AuthService::updateDepartamento(int id, QString nome)
{
    return objectCall("PUT", Http::apiUrl(withId("/api/departamentos/", id)), named(nome), 200, replyMessage());
}

QCoro::Task<> AuthService::deleteDepartamento(int id)
{
    // Like deleteRole and deleteFuncao it is not guarded, so a transport failure reaches the
    // caller in its original type.
    return voidCall("DELETE", Http::apiUrl(withId("/api/departamentos/", id)), std::nullopt, 200, replyMessage());
}

QCoro::Task<QList<Json>> AuthService::getFuncoes(int departamentoId)
{
    // The id closes the query string here instead of a path: department 4 gives
    // "/api/funcoes?departamento_id=4".
    return guardedList(Http::apiUrl(withId("/api/funcoes?departamento_id=", departamentoId)),
                       "Falha ao carregar funções.", "getFuncoes");
}

QCoro::Task<Json> AuthService::createFuncao(QString nome, int departamentoId)
{
    Json body = named(nome);
    // Added to the shared body, giving for example {"nome": "Recepção", "departamento_id": 4}.
    body["departamento_id"] = departamentoId;
    return objectCall("POST", Http::apiUrl(QStringLiteral("/api/funcoes")), std::move(body), 201, replyMessage());
}

QCoro::Task<Json> AuthService::updateFuncao(int id, QString nome)
{
    // Only the name is sent, so this call carries no change of department.
    return objectCall("PUT", Http::apiUrl(withId("/api/funcoes/", id)), named(nome), 200, replyMessage());
}

QCoro::Task<> AuthService::deleteFuncao(int id)
{
    return voidCall("DELETE", Http::apiUrl(withId("/api/funcoes/", id)), std::nullopt, 200, replyMessage());
}

// --------------------------------------------------------------- vacations

QCoro::Task<QList<Json>> AuthService::getFerias(std::optional<int> departmentId, std::optional<int> year)
{
    // Each filter is added only when given: year 2030 and department 3 give
    // year=2030&department_id=3, and with neither the query stays empty.
    QUrlQuery query;
    if (year)
        query.addQueryItem(QStringLiteral("year"), QString::number(*year));
    if (departmentId)
        query.addQueryItem(QStringLiteral("department_id"), QString::number(*departmentId));
    return guardedList(Http::apiUrl(QStringLiteral("/api/ferias"), query),
                       "Falha ao carregar solicitações de férias.", "getFerias");
}

QCoro::Task<Json> AuthService::createFeriasRequest(int userId, QString startDate, QString endDate,
                                                   std::optional<QString> observations)
{
    Json body = Json::object();
    body["user_id"] = userId;
    // Dates go out as the caller's text; no format is imposed here, so the caller has to supply
    // the one the backend expects.
    body["start_date"] = toJsonValue(startDate);
    body["end_date"] = toJsonValue(endDate);
    // The member is set in the body even when no observations were given.
    body["observations"] = toJsonValue(observations);
    return objectCall("POST", Http::apiUrl(QStringLiteral("/api/ferias")), std::move(body), 201, replyMessage());
}

QCoro::Task<> AuthService::updateFeriasStatus(int id, QString status)
{
    Json body = Json::object();
    body["status"] = toJsonValue(status);
    // The status has a path of its own, apart from the dates changed by updateFeriasRequest, and
    // the reply to an accepted change is not read.
    return voidCall("PUT", Http::apiUrl(withId("/api/ferias/", id, "/status")), std::move(body), 200,
                    replyMessage());
}

QCoro::Task<> AuthService::updateFeriasRequest(int id, QString startDate, QString endDate)
{
    Json body = Json::object();
    body["start_date"] = toJsonValue(startDate);
    body["end_date"] = toJsonValue(endDate);
    // Both dates are sent together, so a caller that moves one of them has to pass the other
    // unchanged.
    return voidCall("PUT", Http::apiUrl(withId("/api/ferias/", id)), std::move(body), 200, replyMessage());
}
