#pragma once

#include "utils/json.h"

#include <QCoroTask>
#include <QList>

// The short list of every user (id and name) that the shift-swap request
// form offers as colleagues.
//
//     const QList<Json> users = co_await UserService::getUsersSimple();
//     // users[0] == {"id": 3, "nome": "Fernanda Alves Ribeiro"}
class UserService {
public:
    // GET /api/users?limit=1000, 200: each user of the reply's `users` as the
    // object {"id", "nome"} with the backend's values, unchecked (an absent
    // member is null), in the reply's order. Refused: ApiException "Falha ao
    // carregar usuários." with the status; anything else (no connection, a
    // reply that does not read) ApiException "Erro de conexão ao buscar
    // usuários: <erro>" without status.
    static QCoro::Task<QList<Json>> getUsersSimple();
};
