#include "services/swaps/user_service.h"

#include "models/json_read.h"
#include "services/http_request.h"
#include "services/request_guards.h"

namespace {

// The installation's address is read once at start, so the address of the
// moment is the one of the first call.
const Http::Endpoint kUsers("GET", "/api/users?limit=1000", 200, Refuse::fixed("Falha ao carregar usuários."),
                            Guard::all("Erro de conexão ao buscar usuários: ", "getUsersSimple"));

Json member(const Json &user, const char *key)
{
    const auto it = user.find(key);
    return it == user.end() ? Json(nullptr) : *it;
}

QList<Json> simpleUsers(const Json &reply)
{
    static const Json none;
    const Json &object = JsonRead::object(reply, "usuários");
    const auto users = object.find("users");
    return JsonRead::list(users == object.end() ? none : *users, "users", [](const Json &user) {
        const Json &read = JsonRead::object(user, "users");
        return Json{{"id", member(read, "id")}, {"nome", member(read, "nome")}};
    });
}

} // namespace

QCoro::Task<QList<Json>> UserService::getUsersSimple() { return Http::fetch(kUsers.now(), &simpleUsers); }
