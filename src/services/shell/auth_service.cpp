/*
 * Runs the account calls and keeps the sign-in on the device: the token in the credential store,
 * the user id in the preference store. Failures take two routes. Sign-in, profile reading,
 * password change and the photo calls fail with an exception, while registration, both reset steps
 * and the profile update catch it and return success false with a message. login stores its data
 * through storeSignIn; checkLoginStatus later reads the token back and takes the user id from its
 * payload, not from the preference store.
 */
#include "services/shell/auth_service.h"

#include "platform/credential_store.h"
#include "platform/platform_services.h"
#include "platform/preference_store.h"
#include "services/api_helper.h"
#include "services/http_request.h"
#include "services/request_guards.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>

#include <limits>

Q_LOGGING_CATEGORY(lcAuth, "varena.auth")

namespace {

const QString kConnectionError = QStringLiteral("Erro de conexão: ");

// The reply's `message` when it is a text. A reply that is not an object
// cannot be read for it and fails.
std::optional<QString> messageOf(const Json &reply)
{
    JsonRead::object(reply, "resposta");
    const auto it = reply.find("message");
    // A missing message, or one that is a number or null, gives no text but is not a failure.
    if (it == reply.end() || !it->is_string())
        return std::nullopt;
    return qstr(it->get<std::string>());
}

Json jsonOf(const HttpReply &reply) { return parseJson(reply.bodyUtf8()); }

// The sign-in reads the body before the status, so a refusal that is not
// JSON reports as a reply that cannot be read.
void loginRefusal(const HttpReply &reply, const QString &text)
{
    // The parsed value is dropped: the call stands here for the exception it throws, so it has to
    // come before handleError.
    jsonOf(reply);
    ApiHelper::handleError(reply, text);
}

// The sign-in reads the stored token before its guard; storing the new one
// is inside it.
const Http::Endpoint kLogin("POST", "/login", 200, {&loginRefusal, "Falha no login"},
                            Guard::all(kConnectionError, "login").exceptHeaders());

// The operations that report instead of failing take every status; the
// endpoint's status is their success.
const Http::Endpoint kRegister = Http::Endpoint("POST", "/register", 201, {}).withoutToken();
const Http::Endpoint kResetRequest = Http::Endpoint("POST", "/password-reset-request", 200, {}).withoutToken();
const Http::Endpoint kResetPassword = Http::Endpoint("POST", "/reset-password", 200, {}).withoutToken();
// Reports like the three above, but is not marked withoutToken.
const Http::Endpoint kUpdateProfile("PUT", "/user/%1", 200, {});

const Http::Endpoint kProfile("GET", "/user/%1", 200, Refuse::layer("Falha ao carregar perfil do usuário."));
const Http::Endpoint kChangePassword("PUT", "/user/%1/password", 200, Refuse::plainMessageOr("Falha ao alterar a senha."));
const Http::Endpoint kUploadPhoto("POST", "/user/%1/photo", 200, Refuse::plain("Falha ao fazer upload da foto."));
const Http::Endpoint kRemovePhoto("DELETE", "/user/%1/photo", 200,
                                  Refuse::plainMessageOr("Falha ao remover a foto de perfil."));

// Keeps the sign-in's token, then the user id; gives the reply's object.
QCoro::Task<Json> storeSignIn(Json json)
{
    JsonRead::object(json, "resposta do login");
    // Both members are read before anything is stored, so a reply without a usable user_id leaves
    // the earlier token in place.
    const QString token = JsonRead::requireString(json, "token");
    const int userId = JsonRead::requireInt(json, "user_id");
    // The token goes first: if this write throws, the user id is not touched.
    co_await Platform::credentials().write(AuthService::tokenKey, token);
    Platform::preferences().setString(AuthService::userIdKey, QString::number(userId));
    co_return json;
}

// Any failure, the reading of the headers included, becomes an unsuccessful
// result with "Erro de conexão: <text form>".
QCoro::Task<AuthService::Result> report(Http::Endpoint endpoint, Http::Request request, QString operation)
{
    // Success needs both the endpoint's status and a body that parses as a JSON object. For
    // registration, 201 with {"message":"ok"} gives true and "ok"; the same body with 400 gives
    // false and "ok". The parameters are values because the coroutine may still be suspended after
    // its caller has returned.
    try {
        const HttpReply reply = co_await Http::exchange(std::move(request));
        co_return AuthService::Result{endpoint.accepts(reply.status), messageOf(jsonOf(reply))};
    } catch (const std::exception &e) {
        // The caller receives only a Result, so the operation's name is recorded here.
        logUnexpectedFailure(operation, e);
        co_return AuthService::Result{false, kConnectionError + errorText(e)};
    }
}

QString uploadedName(const Json &json)
{
    JsonRead::object(json, "resposta do upload");
    return JsonRead::requireString(json, "filename");
}

} // namespace

QCoro::Task<Json> AuthService::login(QString credential, QString password)
{
    Json body = Json::object();
    body["credential"] = stdstr(credential);
    body["password"] = stdstr(password);
    // storeSignIn is the decoding step of the fetch, so the token and user id are already stored
    // when the caller gets the reply's object.
    return Http::fetch(kLogin.now().withJson(std::move(body)), &storeSignIn);
}

QCoro::Task<std::optional<QString>> AuthService::getToken()
{
    // Unlike in checkLoginStatus, a failure to read the store is not caught here and reaches the
    // caller.
    co_return co_await Platform::credentials().read(tokenKey);
}

std::optional<int> AuthService::userIdFromToken(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    // "a.b" is refused here. "a..c" has three parts and passes, but its empty payload fails later
    // as JSON.
    if (parts.size() != 3)
        return std::nullopt;
    // Characters outside Latin-1 become "?", which the decoder refuses.
    QByteArray payload = parts.at(1).toLatin1();
    // Restore the "=" padding that the compact form leaves out.
    if (!payload.contains('=')) {
        // Base64 writes 3 bytes as 4 characters, so the padded length is a multiple of 4. A
        // payload of 18 characters leaves 2 over and gets "==", one of 19 leaves 3 and gets "=",
        // and one of 20 stays as it is.
        switch (payload.size() % 4) {
        // A single leftover character carries only 6 bits, less than a byte, so no padding can
        // complete it.
        case 1:
            return std::nullopt;
        case 2:
            payload += "==";
            break;
        case 3:
            payload += "=";
            break;
        default:
            break;
        }
    }
    // The URL alphabet has "-" and "_" in place of "+" and "/". Without the abort option Qt would
    // skip invalid characters and decode the rest.
    const auto decoded = QByteArray::fromBase64Encoding(
        payload, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    // Stateless makes a multi-byte character cut off at the end an error, instead of keeping it
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode returns a lazy object and the conversion to QString does the work, so hasError can
    // only be asked after this assignment.
    const QString text = utf8.decode(decoded.decoded);
    if (utf8.hasError())
        return std::nullopt;
    Json json;
    try {
        json = Json::parse(text.toStdString());
    } catch (const Json::exception &) {
        return std::nullopt;
    }
    if (!json.is_object())
        return std::nullopt;
    const auto it = json.find("user_id");
    // A text such as "42" or a fraction such as 42.0 is refused, not converted.
    if (it == json.end() || !it->is_number_integer())
        return std::nullopt;
    // The parser stores non-negative integers as unsigned and negative ones as signed, hence two
    // range checks. 2147483648 is one above the largest 32-bit int and gives no id instead of
    // wrapping to a negative one.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > std::uint64_t(std::numeric_limits<int>::max()))
            return std::nullopt;
        return int(value);
    }
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

QCoro::Task<AuthService::LoginStatus> AuthService::checkLoginStatus()
{
    std::optional<QString> token;
    try {
        token = co_await Platform::credentials().read(tokenKey);
    } catch (const std::exception &e) {
        // An unreadable store counts as no stored sign-in.
        qCDebug(lcAuth).noquote() << QStringLiteral("Falha ao ler o token salvo: ") + errorText(e);
        co_return LoginStatus{false, std::nullopt};
    }
    if (!token)
        co_return LoginStatus{false, std::nullopt};
    // A stored token alone counts as signed in. When its payload yields no id, the result is still
    // true, with userId empty.
    co_return LoginStatus{true, userIdFromToken(*token)};
}

// The user id stays in the preference store.
QCoro::Task<> AuthService::logout() { co_await Platform::credentials().remove(tokenKey); }

QCoro::Task<AuthService::Result> AuthService::registerUser(QString nome, QString cpf, QString dataNascimento,
                                                           QString email, QString senha)
{
    Json body = Json::object();
    body["nome"] = stdstr(nome);
    body["cpf"] = stdstr(cpf);
    body["data_nascimento"] = stdstr(dataNascimento);
    body["email"] = stdstr(email);
    body["senha"] = stdstr(senha);
    // The endpoint is used in two forms: the request is built from a copy that accepts any status,
    // so a refusal's message can still be read, while report gets the original and compares the
    // status with 201.
    return report(kRegister, kRegister.accepting({}).now().withJson(std::move(body)), QStringLiteral("register"));
}

QCoro::Task<AuthService::ResetRequestResult> AuthService::requestPasswordReset(QString credential)
{
    Json body = Json::object();
    body["credential"] = stdstr(credential);
    Http::Request request = kResetRequest.accepting({}).now().withJson(std::move(body));
    // Does not go through report because the whole reply is kept, not just its message; here the
    // JSON need not be an object.
    try {
        const HttpReply reply = co_await Http::exchange(std::move(request));
        co_return ResetRequestResult{kResetRequest.accepts(reply.status), jsonOf(reply)};
    } catch (const std::exception &e) {
        logUnexpectedFailure(QStringLiteral("requestPasswordReset"), e);
        // The failure takes the form of a reply with a message member, so the caller can look for
        // the text in the same place.
        Json data = Json::object();
        data["message"] = stdstr(kConnectionError + errorText(e));
        co_return ResetRequestResult{false, data};
    }
}

QCoro::Task<AuthService::Result> AuthService::resetPassword(QString token, QString newPassword)
{
    Json body = Json::object();
    body["token"] = stdstr(token);
    body["new_password"] = stdstr(newPassword);
    return report(kResetPassword, kResetPassword.accepting({}).now().withJson(std::move(body)),
                  QStringLiteral("resetPassword"));
}

QCoro::Task<UserProfile> AuthService::getUserProfile(int userId)
{
    return Http::fetch(kProfile.now(userId), &UserProfile::fromJson);
}

QCoro::Task<AuthService::Result> AuthService::updateUserProfile(int userId, QString nome, QString dataNascimento,
                                                                QString email)
{
    Json body = Json::object();
    body["nome"] = stdstr(nome);
    body["data_nascimento"] = stdstr(dataNascimento);
    body["email"] = stdstr(email);
    return report(kUpdateProfile, kUpdateProfile.accepting({}).now(userId).withJson(std::move(body)),
                  QStringLiteral("updateUserProfile"));
}

QCoro::Task<> AuthService::changePassword(int userId, QString atual, QString novo, QString confirmar)
{
    Json body = Json::object();
    body["atual_password"] = stdstr(atual);
    body["novo_password"] = stdstr(novo);
    body["confirmar_novo_password"] = stdstr(confirmar);
    // The three texts go out as given; the new password and its confirmation are not compared
    // here.
    return Http::perform(kChangePassword.now(userId).withJson(std::move(body)));
}

QCoro::Task<QString> AuthService::uploadProfilePhoto(int userId, PickedFile image)
{
    // No request is built in this case. As this is a coroutine, the task holds the exception and
    // the caller meets it when awaiting.
    if (image.path.isEmpty())
        throw PlainException(QStringLiteral("Tipo de arquivo de imagem inválido."));
    // Only the last part of the path is sent as the file name: "/tmp/a/foto.png" gives "foto.png".
    FilePart part{QStringLiteral("file"), image.path, QFileInfo(image.path).fileName()};
    Http::Request request = kUploadPhoto.now(userId).withFile(std::move(part));
    co_return co_await Http::fetch(std::move(request), &uploadedName);
}

QCoro::Task<> AuthService::removeProfilePhoto(int userId) { return Http::perform(kRemovePhoto.now(userId)); }
