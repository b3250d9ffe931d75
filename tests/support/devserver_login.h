#pragma once

#include "services/api_helper.h"
#include "services/http_client.h"
#include "utils/json.h"

#include <qcoro/qcorotask.h>

#include <QString>

// Signing in to the development backend as one of its sample users, for the
// programs and suites that run against it.
namespace DevServerLogin {

struct Login {
    QString token;
    int userId = 0;
};

// POST /login with the credential (e-mail or CPF) and password.
inline QCoro::Task<Login> request(QString credential, QString password)
{
    Json body = {{"credential", credential.toStdString()}, {"password", password.toStdString()}};
    const HttpReply reply =
        co_await Http::post(Http::apiUrl(QStringLiteral("/login")), ApiHelper::contentTypeOnly(), encodeJson(body));
    const Json json = parseJson(reply.bodyUtf8());
    co_return Login{qstr(json.at("token").get<std::string>()), json.value("user_id", 0)};
}

} // namespace DevServerLogin
