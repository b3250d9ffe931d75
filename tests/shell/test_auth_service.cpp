/*
 * Runs the sign-in and profile calls against a local fake backend and in-memory stores, and checks
 * the request sent, the result reported and what is left stored. A test first installs fresh
 * stores, then starts the backend and registers its reply, and only then awaits the call. Two
 * kinds of call are told apart: those that turn a failure into a result with success and message,
 * built by reportingOperation(), and those that throw, most of which are listed in contracts() for
 * the shared harness. Failed connections are produced by moving the base URL to a closed port.
 */
#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "services/api_exception.h"
#include "services/shell/auth_service.h"
#include "utils/api_constants.h"

#include <QTemporaryDir>

#include <functional>

namespace {

// Base64url without padding, the form in which the parts of a JWT are written.
QString base64Url(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

// Takes the payload already encoded, so that a row can pass broken base64 or padding. The third
// part is fixed text, not a computed signature, as the tests need only its place in the token.
QString tokenWithPayload(const QString &payloadPart)
{
    return base64Url(R"({"alg":"HS256","typ":"JWT"})") + u'.' + payloadPart + u'.' + base64Url("assinatura");
}

QString tokenFor(const QByteArray &payloadJson) { return tokenWithPayload(base64Url(payloadJson)); }

// Tests call this after backend.start(), so that the closed port is the address in force when the
// request goes out.
void pointAtNothing() { ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())); }

using Reporting = std::function<QCoro::Task<AuthService::Result>()>;

// Returns the call without starting it; the request begins when the returned function is invoked.
// A name other than the first two falls through to updateUserProfile, so a misspelt name in a data
// row would run that call instead of failing.
Reporting reportingOperation(const QString &name)
{
    if (name == u"register")
        return [] {
            // The spaces around the name are deliberate: requestShapes expects them unchanged in
            // the body.
            return AuthService::registerUser(QStringLiteral(" Ana "), QStringLiteral("52998224725"),
                                             QStringLiteral("12/05/1990"), QStringLiteral("ana@varena.com.br"),
                                             QStringLiteral("segredo1"));
        };
    if (name == u"resetPassword")
        return [] { return AuthService::resetPassword(QStringLiteral("t0k3n"), QStringLiteral("nova123")); };
    return [] {
        return AuthService::updateUserProfile(5, QStringLiteral("Ana Lima"), QStringLiteral("1990-05-12"),
                                              QStringLiteral("ana@varena.com.br"));
    };
}

// The calls that fail instead of reporting, as the contract harness drives
// them. Transport failures are not re-worded.
const QList<Contract::Operation> &contracts()
{
    // Static, so the reference returned stays valid and contract_data() and contract() work from
    // the same list. The profile call goes through Contract::discard because the harness has no
    // use for its value.
    static const QList<Contract::Operation> list = {
        {"getUserProfile", [] { return Contract::discard(AuthService::getUserProfile(5)); }, "GET", "/user/5", "", 200,
         R"({"id":5,"nome":"Ana"})", "", Contract::layer("Falha ao carregar perfil do usuário.")},
        {"changePassword",
         [] { return AuthService::changePassword(5, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")); },
         "PUT", "/user/5/password", "", 200, "{}", R"({"atual_password":"a","novo_password":"b","confirmar_novo_password":"b"})",
         Contract::plainMessageOr("Falha ao alterar a senha.")},
        {"removeProfilePhoto", [] { return AuthService::removeProfilePhoto(5); }, "DELETE", "/user/5/photo", "", 200,
         "{}", "", Contract::plainMessageOr("Falha ao remover a foto de perfil.")},
    };
    return list;
}

} // namespace

// A slot ending in _data supplies the rows for the slot of the same name, and QtTest runs that
// slot once per row. Tests that touch the stores install their own, so none depends on what an
// earlier one left behind.
class AuthServiceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void userIdFromToken_data()
    {
        QTest::addColumn<QString>("token");
        // An absent id is written as -1, so that one int column serves both outcomes.
        QTest::addColumn<int>("userId");   // -1: none
        QTest::newRow("user_id 7") << tokenFor(R"({"user_id":7})") << 7;
        QTest::newRow("expiry is not examined") << tokenFor(R"({"user_id":7,"exp":1})") << 7;
        // The payload has 13 bytes: 12 of them make 16 characters and the last one makes 2. The
        // decoder must bring 18 up to a multiple of 4. The next two rows cover 14 and 15 bytes.
        QTest::newRow("two pad characters restored") << tokenFor(R"({"user_id":7})") << 7;   // 18 characters
        QTest::newRow("one pad character restored") << tokenFor(R"({"user_id":12})") << 12;   // 19 characters
        QTest::newRow("no padding needed") << tokenFor(R"({"user_id":123})") << 123;          // 20 characters
        // Here the payload already ends in "==" and is 20 characters long, so adding more padding
        // would spoil it.
        QTest::newRow("padding already present")
            << tokenWithPayload(QString::fromLatin1(QByteArray(R"({"user_id":7})").toBase64(QByteArray::Base64UrlEncoding)))
            << 7;
        // The three tildes start at byte 18, a multiple of 3, and so encode on their own as
        // "fn5-". That puts a character in the payload which differs between the two base64
        // alphabets.
        QTest::newRow("url-safe alphabet") << tokenFor(R"({"user_id":7,"n":"~~~"})") << 7;
        // The same token with "fn5+". Header and signature contain no '-', so only the payload
        // changes.
        QTest::newRow("standard alphabet refused")
            << tokenFor(R"({"user_id":7,"n":"~~~"})").replace(u'-', u'+') << -1;
        // "e30" alone decodes to {}, so the asterisk is what must be noticed. A decoder that skips
        // unknown characters would let it pass.
        QTest::newRow("invalid characters") << tokenWithPayload(QStringLiteral("e30*")) << -1;
        // Five characters leave one over after a group of four. It carries 6 bits, less than a
        // byte, so no padding can complete it.
        QTest::newRow("impossible length") << tokenWithPayload(QStringLiteral("e30ab")) << -1;
        QTest::newRow("two parts") << base64Url("{}") + u'.' + base64Url(R"({"user_id":7})") << -1;
        QTest::newRow("four parts") << tokenFor(R"({"user_id":7})") + QStringLiteral(".x") << -1;
        QTest::newRow("not JSON") << tokenFor("user_id=7") << -1;
        // The byte 0xFF never occurs in UTF-8, although the JSON around it is well formed.
        QTest::newRow("not UTF-8") << tokenFor("{\"user_id\":7,\"n\":\"\xff\"}") << -1;
        QTest::newRow("JSON array") << tokenFor("[7]") << -1;
        QTest::newRow("user_id as text") << tokenFor(R"({"user_id":"7"})") << -1;
        // Only a JSON integer counts, even where the fraction is zero.
        QTest::newRow("user_id as float") << tokenFor(R"({"user_id":7.0})") << -1;
        QTest::newRow("user_id null") << tokenFor(R"({"user_id":null})") << -1;
        QTest::newRow("user_id absent") << tokenFor(R"({"sub":"7"})") << -1;
        // The number fits 64 bits but not int. Cut down to 32 bits it would become 1215752191, a
        // plausible id of some other user.
        QTest::newRow("user_id beyond int") << tokenFor(R"({"user_id":99999999999})") << -1;
        QTest::newRow("empty token") << QString() << -1;
    }
    void userIdFromToken()
    {
        QFETCH(QString, token);
        QFETCH(int, userId);
        const std::optional<int> id = AuthService::userIdFromToken(token);
        QCOMPARE(id.value_or(-1), userId);
    }

    // Being signed in depends on a token being stored, not on its content: "abc.def" counts as
    // signed in but yields no user id.
    void checkLoginStatusReadsTheStore_data()
    {
        QTest::addColumn<QString>("stored");   // null: nothing stored
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("userId");
        QTest::newRow("nothing stored") << QString() << false << false << -1;
        QTest::newRow("token with user id") << tokenFor(R"({"user_id":7})") << false << true << 7;
        QTest::newRow("token with one dot") << QStringLiteral("abc.def") << false << true << -1;
        // A good token is stored here, so the negative answer comes from the failed read alone.
        // The failure must end as "not logged in", not as an exception.
        QTest::newRow("store cannot be read") << tokenFor(R"({"user_id":7})") << true << false << -1;
    }
    void checkLoginStatusReadsTheStore()
    {
        QFETCH(QString, stored);
        QFETCH(bool, unreadable);
        QFETCH(bool, loggedIn);
        QFETCH(int, userId);
        TestStores stores = TestStores::install();
        // A null string means no entry at all, which differs from an entry with an empty value.
        if (!stored.isNull())
            stores.credentials->values.insert(AuthService::tokenKey, stored);
        stores.credentials->failReads = unreadable;
        const AuthService::LoginStatus status = awaitTask(AuthService::checkLoginStatus());
        QCOMPARE(status.isLoggedIn, loggedIn);
        QCOMPARE(status.userId.value_or(-1), userId);
    }

    // A successful sign-in leaves the token among the credentials and the user id among the
    // preferences, and returns the server's whole reply to the caller.
    void loginStoresTokenThenUserId()
    {
        TestStores stores = TestStores::install();
        stores.credentials->values.insert(AuthService::tokenKey, QStringLiteral("antigo"));
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("POST", "/login", FakeReply::json(200, R"({"token":"novo.tok.en","user_id":7,"extra":true})"));

        const Json reply = awaitTask(AuthService::login(QStringLiteral(" ana@varena.com.br "), QStringLiteral("s3nh@")));
        QCOMPARE(reply.value("extra", false), true);
        const RecordedRequest &request = backend.lastRequest();
        // Compared byte for byte, so the order of the keys counts, and the spaces around the
        // credential must arrive untrimmed.
        QCOMPARE(request.body, QByteArray(R"({"credential":" ana@varena.com.br ","password":"s3nh@"})"));
        QCOMPARE(request.header("content-type"), QByteArray("application/json; charset=UTF-8"));
        // A token still stored from an earlier sign-in goes along.
        QCOMPARE(request.header("authorization"), QByteArray("Bearer antigo"));
        // The new token takes the place of "antigo" under the same key.
        QCOMPARE(stores.credentials->values.value(AuthService::tokenKey), u"novo.tok.en"_qs);
        // The preference holds the id as text, though the reply had it as a number.
        QCOMPARE(stores.preferences->getString(AuthService::userIdKey), std::optional<QString>(u"7"_qs));
    }

    void loginFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QString>("message");   // exact, or the beginning when it ends with "…"
        QTest::addColumn<int>("statusCode");    // -1: none
        QTest::newRow("refused with message")
            << 401 << QByteArray(R"({"message":"Credenciais inválidas."})") << false
            << u"Falha no login. Resposta: Credenciais inválidas."_qs << 401;
        // With no message to quote, the raw body is shown in its place.
        QTest::newRow("refused without message")
            << 500 << QByteArray(R"({"error":"x"})") << false << u"Falha no login. Resposta: {\"error\":\"x\"}"_qs << 500;
        // A body that cannot be parsed is reported as a connection error, and the 401 is lost: the
        // exception carries no status code.
        QTest::newRow("refused, body not JSON")
            << 401 << QByteArray("Unauthorized") << false << u"Erro de conexão: resposta inválida do servidor…"_qs << -1;
        QTest::newRow("accepted without token")
            << 200 << QByteArray(R"({"user_id":7})") << false << u"Erro de conexão: resposta inválida do servidor: …"_qs << -1;
        // The token in this reply is usable, yet it must not be stored. Both fields therefore have
        // to be checked before the first is written.
        QTest::newRow("user_id not an integer")
            << 200 << QByteArray(R"({"token":"a.b.c","user_id":"7"})") << false << u"Erro de conexão: resposta inválida do servidor: …"_qs
            << -1;
        // The status and body are not used in this row, as no reply is registered when drop is
        // set.
        QTest::newRow("no connection") << 0 << QByteArray() << true << u"Erro de conexão: Connection refused…"_qs << -1;
    }
    void loginFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(QString, message);
        QFETCH(int, statusCode);
        TestStores stores = TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        if (drop)
            pointAtNothing();
        else
            backend.on("POST", "/login", FakeReply::json(status, body));

        const auto e = awaitFailure<ApiException>(AuthService::login(QStringLiteral("ana"), QStringLiteral("x")));
        // The ellipsis is a single UTF-16 unit, so chopped(1) removes just the marker. The open
        // end leaves room for details from the parser or the network layer.
        if (message.endsWith(u'…'))
            QVERIFY2(e.message().startsWith(message.chopped(1)), qPrintable(e.message()));
        else
            QCOMPARE(e.message(), message);
        QCOMPARE(e.statusCode().value_or(-1), statusCode);
        // The stores began empty, so a failed sign-in must have written neither value.
        QVERIFY(!stores.credentials->values.contains(AuthService::tokenKey));
        QVERIFY(!stores.preferences->contains(AuthService::userIdKey));
    }

    // These calls do not throw: a refusal, an unreadable reply and a failed connection all come
    // back as success false with a message.
    void reportingOperations_data()
    {
        // QtTest stores a plain string literal as QString, which is why the QByteArray columns
        // need an explicit constructor and the text columns do not.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");      // 0: no connection
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");   // null: none; "…" at the end: the beginning
        const QByteArray ok = R"({"message":"Feito!"})";
        const QByteArray refused = R"({"message":"Recusado."})";
        QTest::newRow("register 201") << "register" << QByteArray("POST") << "/register" << 201 << ok << true << "Feito!";
        // Registration succeeds with 201 only. The server's message is passed on all the same.
        QTest::newRow("register 200 is not success")
            << "register" << QByteArray("POST") << "/register" << 200 << ok << false << "Feito!";
        QTest::newRow("register refused") << "register" << QByteArray("POST") << "/register" << 409 << refused << false
                                          << "Recusado.";
        // A missing message does not undo the success; it leaves the message absent.
        QTest::newRow("register without message")
            << "register" << QByteArray("POST") << "/register" << 201 << QByteArray("{}") << true << QString();
        // [1] is valid JSON, but the reply must be an object, so even a 201 counts as a failure.
        QTest::newRow("register reply not an object")
            << "register" << QByteArray("POST") << "/register" << 201 << QByteArray("[1]") << false
            << "Erro de conexão: resposta inválida do servidor: …";
        QTest::newRow("register reply not JSON")
            << "register" << QByteArray("POST") << "/register" << 201 << QByteArray("<html>") << false
            << "Erro de conexão: resposta inválida do servidor…";
        QTest::newRow("register no connection")
            << "register" << QByteArray("POST") << "/register" << 0 << QByteArray() << false
            << "Erro de conexão: Connection refused…";
        QTest::newRow("resetPassword 200") << "resetPassword" << QByteArray("POST") << "/reset-password" << 200 << ok
                                           << true << "Feito!";
        QTest::newRow("resetPassword refused") << "resetPassword" << QByteArray("POST") << "/reset-password" << 400
                                               << refused << false << "Recusado.";
        QTest::newRow("resetPassword no connection")
            << "resetPassword" << QByteArray("POST") << "/reset-password" << 0 << QByteArray() << false
            << "Erro de conexão: Connection refused…";
        QTest::newRow("updateUserProfile 200") << "updateUserProfile" << QByteArray("PUT") << "/user/5" << 200 << ok
                                               << true << "Feito!";
        QTest::newRow("updateUserProfile refused")
            << "updateUserProfile" << QByteArray("PUT") << "/user/5" << 403 << refused << false << "Recusado.";
        QTest::newRow("updateUserProfile no connection")
            << "updateUserProfile" << QByteArray("PUT") << "/user/5" << 0 << QByteArray() << false
            << "Erro de conexão: Connection refused…";
    }
    void reportingOperations()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(QString, message);
        // The returned handles are dropped because no row fills the stores or looks into them.
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        if (status == 0)
            pointAtNothing();
        else
            backend.on(method, path, FakeReply::json(status, body));

        // The first call picks the operation, the second starts it.
        const AuthService::Result result = awaitTask(reportingOperation(operation)());
        QCOMPARE(result.success, success);
        // Tells an absent message from an empty one, which the value_or() in the last branch would
        // make look alike.
        if (message.isNull())
            QVERIFY(!result.message);
        else if (message.endsWith(u'…'))
            QVERIFY2(result.message.value_or(QString()).startsWith(message.chopped(1)),
                     qPrintable(result.message.value_or(QStringLiteral("(none)"))));
        else
            QCOMPARE(result.message.value_or(QString()), message);
    }

    // Pins the exact body of the reporting calls and whether the stored token goes along.
    // Registration and password reset go without it, the profile update sends it.
    void requestShapes_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("bearer");
        QTest::newRow("register")
            << "register"
            << QByteArray(R"({"nome":" Ana ","cpf":"52998224725","data_nascimento":"12/05/1990","email":"ana@varena.com.br","senha":"segredo1"})")
            << false;
        QTest::newRow("resetPassword") << "resetPassword" << QByteArray(R"({"token":"t0k3n","new_password":"nova123"})")
                                       << false;
        QTest::newRow("updateUserProfile")
            << "updateUserProfile"
            << QByteArray(R"({"nome":"Ana Lima","data_nascimento":"1990-05-12","email":"ana@varena.com.br"})") << true;
    }
    void requestShapes()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        QFETCH(bool, bearer);
        TestStores stores = TestStores::install();
        // Stored for every row, so a missing authorization header shows that the call left it out,
        // not that there was nothing to send.
        stores.credentials->values.insert(AuthService::tokenKey, QStringLiteral("tok"));
        FakeBackend backend;
        QVERIFY(backend.start());
        // No reply is registered and the result is ignored, since only the recorded request
        // matters here.
        awaitTask(reportingOperation(operation)());
        QCOMPARE(backend.requests().size(), 1);
        QCOMPARE(backend.lastRequest().body, body);
        QCOMPARE(backend.lastRequest().header("content-type"), QByteArray("application/json; charset=UTF-8"));
        // A header that was not sent compares equal to an empty byte array.
        QCOMPARE(backend.lastRequest().header("authorization"), bearer ? QByteArray("Bearer tok") : QByteArray());
    }

    // Unlike the other reporting calls, this one hands back JSON data, and the text for the user
    // sits under "message" even when the connection failed.
    void requestPasswordReset_data()
    {
        QTest::addColumn<int>("status");   // 0: no connection
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("message");
        QTest::newRow("accepted") << 200 << QByteArray(R"({"message":"Enviado."})") << true << "Enviado.";
        QTest::newRow("refused") << 404 << QByteArray(R"({"message":"Não encontrado."})") << false << "Não encontrado.";
        QTest::newRow("no connection") << 0 << QByteArray() << false << "Erro de conexão: Connection refused…";
    }
    void requestPasswordReset()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(QString, message);
        TestStores stores = TestStores::install();
        stores.credentials->values.insert(AuthService::tokenKey, QStringLiteral("tok"));
        FakeBackend backend;
        QVERIFY(backend.start());
        if (status == 0)
            pointAtNothing();
        else
            backend.on("POST", "/password-reset-request", FakeReply::json(status, body));

        const auto result = awaitTask(AuthService::requestPasswordReset(QStringLiteral("123.456.789-01")));
        QCOMPARE(result.success, success);
        // The default is a std::string because value() returns the type of its default.
        const QString text = qstr(result.data.value("message", std::string()));
        if (message.endsWith(u'…'))
            QVERIFY2(text.startsWith(message.chopped(1)), qPrintable(text));
        else
            QCOMPARE(text, message);
        // Without a connection nothing reached the backend, so there is no request to look at.
        if (status != 0) {
            // The dots and the dash of the credential are sent as typed.
            QCOMPARE(backend.lastRequest().body, QByteArray(R"({"credential":"123.456.789-01"})"));
            QVERIFY(backend.lastRequest().header("authorization").isEmpty());
        }
    }

    // Checks the conversion of a good reply: "Gerente" becomes an enum value, and the optional
    // funcao_nome is filled.
    void getUserProfile()
    {
        TestStores stores = TestStores::install();
        stores.credentials->values.insert(AuthService::tokenKey, QStringLiteral("tok"));
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/user/5", FakeReply::json(200, R"({"id":5,"nome":"Ana","cargo":"Gerente","funcao_nome":"Recepção"})"));
        const UserProfile profile = awaitTask(AuthService::getUserProfile(5));
        QCOMPARE(profile.id, 5);
        QCOMPARE(profile.cargo, UserRole::gerente);
        QCOMPARE(profile.funcaoNome, std::optional<QString>(u"Recepção"_qs));
        QCOMPARE(backend.lastRequest().header("authorization"), QByteArray("Bearer tok"));
    }

    // Accepted, refused (another success status, 400, the bodies without a
    // usable message), no connection, a connection dropped.
    void contract_data() { Contract::addRows(contracts(), {400}); }
    void contract()
    {
        TestStores stores = TestStores::install();
        stores.credentials->values.insert(AuthService::tokenKey, QStringLiteral("tok"));
        FakeBackend backend;
        QVERIFY(backend.start());
        Contract::run(contracts(), backend, QStringLiteral("tok"));
    }

    // The three passwords travel under separate keys. The old one differs from the new one here,
    // so a mix-up between them would show in the body.
    void changePasswordAndRemovePhotoSucceed()
    {
        TestStores stores = TestStores::install();
        stores.credentials->values.insert(AuthService::tokenKey, QStringLiteral("tok"));
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("PUT", "/user/5/password", FakeReply::json(200, "{}"));
        backend.on("DELETE", "/user/5/photo", FakeReply::json(200, "{}"));
        awaitTask(AuthService::changePassword(5, QStringLiteral("velha"), QStringLiteral("nova123"), QStringLiteral("nova123")));
        // Checked before the next call, because lastRequest() then moves on to the DELETE.
        QCOMPARE(backend.lastRequest().body,
                 QByteArray(R"({"atual_password":"velha","novo_password":"nova123","confirmar_novo_password":"nova123"})"));
        awaitTask(AuthService::removeProfilePhoto(5));
        QCOMPARE(backend.lastRequest().method, QByteArray("DELETE"));
        QCOMPARE(backend.lastRequest().header("authorization"), QByteArray("Bearer tok"));
    }

    void uploadProfilePhoto()
    {
        TestStores stores = TestStores::install();
        stores.credentials->values.insert(AuthService::tokenKey, QStringLiteral("tok"));
        FakeBackend backend;
        QVERIFY(backend.start());
        // The directory is deleted with this object, so it has to outlive the uploads that read
        // the file in it.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("foto.png"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("PNGDATA");
        // Closing flushes the bytes to disk; otherwise the upload might find an empty file.
        file.close();

        backend.on("POST", "/user/5/photo", FakeReply::json(200, R"({"filename":"user_5.png"})"));
        PickedFile picked{path, QStringLiteral("foto.png"), QStringLiteral("png")};
        QCOMPARE(awaitTask(AuthService::uploadProfilePhoto(5, picked)), u"user_5.png"_qs);
        const RecordedRequest &request = backend.lastRequest();
        // Only the beginning is compared, since the boundary follows it and is not fixed.
        QVERIFY(request.header("content-type").startsWith("multipart/form-data"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer tok"));
        QVERIFY(request.body.contains(R"(name="file"; filename="foto.png")"));
        QVERIFY(request.body.contains("PNGDATA"));

        // Registering the same route again changes the reply for the next upload.
        backend.on("POST", "/user/5/photo", FakeReply::json(500, R"({"message":"x"})"));
        // The server's "x" is not passed on; the caller gets a fixed wording.
        QCOMPARE(awaitFailure<PlainException>(AuthService::uploadProfilePhoto(5, picked)).message(),
                 u"Falha ao fazer upload da foto."_qs);
        // An empty PickedFile is refused for its type and gets a different message from a failed
        // upload, although the backend would still answer 500.
        QCOMPARE(awaitFailure<PlainException>(AuthService::uploadProfilePhoto(5, PickedFile{})).message(),
                 u"Tipo de arquivo de imagem inválido."_qs);
    }

    // Signing out removes the token and leaves the preferences alone, including the user id. A
    // leftover id is therefore no sign that somebody is signed in.
    void logoutRemovesOnlyTheToken()
    {
        TestStores stores = TestStores::install();
        stores.credentials->values.insert(AuthService::tokenKey, QStringLiteral("tok"));
        stores.preferences->setString(AuthService::userIdKey, QStringLiteral("7"));
        stores.preferences->setBool(QStringLiteral("rememberMe"), true);
        stores.preferences->setString(QStringLiteral("savedCredential"), QStringLiteral("ana"));
        awaitTask(AuthService::logout());
        QVERIFY(!awaitTask(AuthService::getToken()));
        // The three entries set above: user id, rememberMe and savedCredential.
        QCOMPARE(stores.preferences->values.size(), 3);
    }
};

// No widgets are used, so a QCoreApplication is enough. Its event loop still drives the network
// calls and the awaited tasks.
QTEST_GUILESS_MAIN(AuthServiceTest)
#include "test_auth_service.moc"
