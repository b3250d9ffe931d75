/*
 * Carries out the account operations as coroutines: each builds a JSON body or path, sends it
 * through Http and reads the reply. Sign-in writes the token to the credential store, where
 * ApiHelper::getHeaders finds it for later calls, so login has to finish before the calls that
 * need a signed-in user. Failures leave in two ways: registration, both reset steps and the
 * profile update fold them into a result, while the others throw. The order of reading body and
 * status differs between operations and decides which failure is reported for a refused reply that
 * is not JSON.
 */
#include "services/auth_service.h"

#include "platform/credential_store.h"
#include "platform/platform_services.h"
#include "platform/preference_store.h"
#include "services/api_exception.h"
#include "services/api_helper.h"
#include "services/request_guards.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>

#include <limits>

Q_LOGGING_CATEGORY(lcAuth, "varena.auth")

namespace {

// Put in front of the cause's own text, both in thrown errors and in results that report a
// failure.
const QString kConnectionError = QStringLiteral("Erro de conexão: ");

// userPath(7, "/photo") gives "/user/7/photo"; without a suffix it gives "/user/7".
QString userPath(int userId, const QString &suffix = {})
{
    return QStringLiteral("/user/") + QString::number(userId) + suffix;
}

// The reply's `message` when it is a text. A reply that is not an object
// cannot be read for it and fails.
std::optional<QString> messageOf(const Json &reply)
{
    JsonRead::object(reply, "resposta");
    const auto it = reply.find("message");
    // A missing message and one of another type, such as a number, are treated alike: no text, but
    // no failure either.
    if (it == reply.end() || !it->is_string())
        return std::nullopt;
    return qstr(it->get<std::string>());
}

Json jsonOf(const HttpReply &reply) { return parseJson(reply.bodyUtf8()); }

// Steps of the sign-in after the headers: send, read, store.
QCoro::Task<Json> loginExchange(Headers headers, QByteArray body)
{
    const HttpReply reply = co_await Http::post(Http::apiUrl(QStringLiteral("/login")), headers, body);
    // The body is read before the status, so a refusal that is not JSON
    // reports as a reply that cannot be read.
    const Json json = jsonOf(reply);
    // handleError does not return, so the lines below see only an accepted reply.
    if (reply.status != 200)
        ApiHelper::handleError(reply, QStringLiteral("Falha no login"));
    JsonRead::object(json, "resposta do login");
    // Both members are read before either is stored: a reply with a token but no usable user_id
    // leaves the device as it was.
    const QString token = JsonRead::requireString(json, "token");
    const int userId = JsonRead::requireInt(json, "user_id");
    // The token goes first; if this write fails, the user id is not stored either.
    co_await Platform::credentials().write(AuthService::tokenKey, token);
    Platform::preferences().setString(AuthService::userIdKey, QString::number(userId));
    co_return json;
}

QCoro::Task<Json> loginRequest(QString credential, QString password)
{
    // These are the usual headers, so a token left from an earlier sign-in is sent along with the
    // new one.
    Headers headers = co_await ApiHelper::getHeaders();
    Json body = Json::object();
    body["credential"] = stdstr(credential);
    body["password"] = stdstr(password);
    co_return co_await Guard::all(loginExchange(std::move(headers), encodeJson(body)), kConnectionError,
                                  QStringLiteral("login"));
}

// The operations that report a failure in their result instead of throwing.
QCoro::Task<AuthService::Result> reportingRequest(QByteArray method, QString path, Headers headers, Json body,
                                                  int accepted, QString operation)
{
    try {
        const HttpReply reply = co_await Http::send(method, Http::apiUrl(path), headers, encodeJson(body));
        const Json json = jsonOf(reply);
        // The message is read inside the try, so even an accepted status gives success false when
        // the reply is JSON but not an object.
        co_return AuthService::Result{reply.status == accepted, messageOf(json)};
    } catch (const std::exception &e) {
        logUnexpectedFailure(operation, e);
        co_return AuthService::Result{false, kConnectionError + errorText(e)};
    }
}

// Refused replies of the operations that fail with a plain error: the
// reply's `message` or the operation's own text. A body that is not JSON
// fails as such.
[[noreturn]] void throwPlain(const HttpReply &reply, const QString &fallback)
{
    const Json json = jsonOf(reply);
    std::optional<QString> message;
    // Milder than messageOf: a JSON reply such as [] is no failure here and leads to the fallback
    // text.
    if (json.is_object()) {
        const auto it = json.find("message");
        if (it != json.end() && it->is_string())
            message = qstr(it->get<std::string>());
    }
    throw PlainException(message.value_or(fallback));
}

} // namespace

QCoro::Task<Json> AuthService::login(QString credential, QString password)
{
    return loginRequest(std::move(credential), std::move(password));
}

QCoro::Task<std::optional<QString>> AuthService::getToken()
{
    // A failing store reaches the caller here, whereas checkLoginStatus turns it into "not signed
    // in".
    co_return co_await Platform::credentials().read(tokenKey);
}

std::optional<int> AuthService::userIdFromToken(const QString &token)
{
    const QStringList parts = token.split(QLatin1Char('.'));
    // Header, payload and signature: "a.b.c" passes, "a.b" and "a.b.c.d" do not.
    if (parts.size() != 3)
        return std::nullopt;
    // Characters outside Latin-1 become "?", which the decoder refuses.
    QByteArray payload = parts.at(1).toLatin1();
    // Restore the "=" padding that the compact form leaves out.
    if (!payload.contains('=')) {
        // Base64 works in groups of four characters: a payload of 22 leaves 2 and gets "==" to
        // reach 24, one of 23 gets "=". A remainder of 1 holds only six bits, less than a byte, so
        // it cannot be valid.
        switch (payload.size() % 4) {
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
    // Tokens use the URL alphabet, with "-" and "_" in place of "+" and "/". Without the abort
    // flag, foreign characters would be skipped and a damaged payload might still decode.
    const auto decoded = QByteArray::fromBase64Encoding(
        payload, QByteArray::Base64UrlEncoding | QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        return std::nullopt;
    // Stateless makes a character cut off at the end count as an error instead of being held back
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The result must be taken as a QString: decoding happens in that conversion, and hasError is
    // only meaningful after it.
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
    // A fraction such as 7.0 or a text such as "7" is not accepted as an id.
    if (it == json.end() || !it->is_number_integer())
        return std::nullopt;
    // The parser stores non-negative integers as unsigned, so ordinary ids take this branch and
    // negative ones the signed path below. The range is tested before narrowing: 3000000000
    // exceeds 2147483647 and gives no id instead of a wrapped one.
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
    // A stored token counts as signed in even when no id can be read from it, so callers must
    // handle true with an empty userId.
    co_return LoginStatus{true, userIdFromToken(*token)};
}

// The user id written by login stays in the preference store; checkLoginStatus is not misled, as
// it works from the token alone.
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
    // Registration happens before any sign-in, hence the headers without a token.
    return reportingRequest("POST", QStringLiteral("/register"), ApiHelper::contentTypeOnly(), std::move(body), 201,
                            QStringLiteral("register"));
}

QCoro::Task<AuthService::ResetRequestResult> AuthService::requestPasswordReset(QString credential)
{
    Json body = Json::object();
    body["credential"] = stdstr(credential);
    try {
        const HttpReply reply = co_await Http::post(Http::apiUrl(QStringLiteral("/password-reset-request")),
                                                    ApiHelper::contentTypeOnly(), encodeJson(body));
        // The reply is parsed whatever the status, so a refusal keeps its JSON under data; a body
        // that is not JSON goes to the handler below.
        co_return ResetRequestResult{reply.status == 200, jsonOf(reply)};
    } catch (const std::exception &e) {
        logUnexpectedFailure(QStringLiteral("requestPasswordReset"), e);
        // The failure is shaped like a reply with a message, so the caller reads the same member
        // in both cases.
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
    return reportingRequest("POST", QStringLiteral("/reset-password"), ApiHelper::contentTypeOnly(), std::move(body),
                            200, QStringLiteral("resetPassword"));
}

QCoro::Task<UserProfile> AuthService::getUserProfile(int userId)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    const HttpReply reply = co_await Http::get(Http::apiUrl(userPath(userId)), headers);
    // The status is tested before parsing, so a refusal with an HTML or empty body still reports
    // its status.
    if (reply.status != 200)
        ApiHelper::handleError(reply, QStringLiteral("Falha ao carregar perfil do usuário."));
    co_return UserProfile::fromJson(jsonOf(reply));
}

QCoro::Task<AuthService::Result> AuthService::updateUserProfile(int userId, QString nome, QString dataNascimento,
                                                                QString email)
{
    Json body = Json::object();
    body["nome"] = stdstr(nome);
    body["data_nascimento"] = stdstr(dataNascimento);
    body["email"] = stdstr(email);
    Headers headers;
    // reportingRequest catches only what happens inside it; the headers are fetched before, so a
    // failing credential store needs its own handler to become a result.
    try {
        headers = co_await ApiHelper::getHeaders();
    } catch (const std::exception &e) {
        co_return Result{false, kConnectionError + errorText(e)};
    }
    co_return co_await reportingRequest("PUT", userPath(userId), std::move(headers), std::move(body), 200,
                                        QStringLiteral("updateUserProfile"));
}

QCoro::Task<> AuthService::changePassword(int userId, QString atual, QString novo, QString confirmar)
{
    Json body = Json::object();
    body["atual_password"] = stdstr(atual);
    body["novo_password"] = stdstr(novo);
    body["confirmar_novo_password"] = stdstr(confirmar);
    const Headers headers = co_await ApiHelper::getHeaders();
    const HttpReply reply =
        co_await Http::put(Http::apiUrl(userPath(userId, QStringLiteral("/password"))), headers, encodeJson(body));
    // On success the reply's body is left unread.
    if (reply.status != 200)
        throwPlain(reply, QStringLiteral("Falha ao alterar a senha."));
}

QCoro::Task<QString> AuthService::uploadProfilePhoto(int userId, PickedFile image)
{
    // Tested before the headers are fetched, so nothing is sent for such a file.
    if (image.path.isEmpty())
        throw PlainException(QStringLiteral("Tipo de arquivo de imagem inválido."));
    const Headers headers = co_await ApiHelper::getHeaders();
    // Only the last part of the path is sent as the name: "/tmp/a/foto.png" becomes "foto.png".
    const QString fileName = QFileInfo(image.path).fileName();
    FilePart part{QStringLiteral("file"), image.path, fileName};
    const HttpReply reply = co_await Http::postMultipart(Http::apiUrl(userPath(userId, QStringLiteral("/photo"))),
                                                         headers, std::move(part));
    if (reply.status != 200)
        throw PlainException(QStringLiteral("Falha ao fazer upload da foto."));
    const Json json = jsonOf(reply);
    JsonRead::object(json, "resposta do upload");
    co_return JsonRead::requireString(json, "filename");
}

QCoro::Task<> AuthService::removeProfilePhoto(int userId)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    const HttpReply reply = co_await Http::deleteResource(Http::apiUrl(userPath(userId, QStringLiteral("/photo"))),
                                                          headers);
    if (reply.status != 200)
        throwPlain(reply, QStringLiteral("Falha ao remover a foto de perfil."));
}
