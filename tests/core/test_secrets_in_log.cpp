// With every logging category at debug, the sign-in, the password change,
// the administrator's password reset, the downloads of files and pictures
// (which carry the token) and the saving and reading of insurer portal
// logins — answered, refused, unreadable or unreachable — leave no token,
// password or temporary password in the log.

#include "support/await_task.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "platform/network_image_loader.h"
#include "services/shell/auth_service.h"
#include "services/file_download_service.h"
#include "services/plans/convenio_password_service.h"
#include "utils/api_constants.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutex>

#include <functional>
#include <vector>

namespace {

const QString kCredential = QStringLiteral("ana.secreta@varena.com.br");
const QString kPassword = QStringLiteral("Senh4-De-Entrada-91");
const QString kToken = QStringLiteral("eyJhbGciOiJIUzI1NiJ9.eyJ1c2VyX2lkIjo3fQ.Assinatura-Do-Token-77");
const QString kOldPassword = QStringLiteral("Senh4-Antiga-52");
const QString kNewPassword = QStringLiteral("Senh4-Nova-38");
const QString kTemporary = QStringLiteral("Tmp-Xk7pQ2mN9a");
const QString kPortalPassword = QStringLiteral("Portal-Senh4-Conv3nio");

QStringList secrets() { return {kPassword, kToken, kOldPassword, kNewPassword, kTemporary, kPortalPassword}; }

QMutex logMutex;
QStringList captured;

// Everything the client logs; the stand-in backend's own server log is not
// the client's.
void capture(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (context.category && QByteArray(context.category).startsWith("qt.httpserver"))
        return;
    const QMutexLocker lock(&logMutex);
    captured << QString::fromLatin1(context.category ? context.category : "default") + QStringLiteral(": ") + message;
}

QByteArray utf8(const QString &text) { return text.toUtf8(); }

struct Step {
    const char *name;
    QByteArray method;
    QString path;
    FakeReply reply;                            // ignored when unreachable
    bool unreachable;
    std::function<QCoro::Task<void>()> run;     // its failure is expected and ignored
};

QCoro::Task<void> signIn()
{
    co_await AuthService::login(kCredential, kPassword);
}

QCoro::Task<void> resetByAdmin()
{
    co_await AuthService::adminResetPassword(4);
}

QCoro::Task<void> downloadFile()
{
    co_await FileDownloadService::fetch(QStringLiteral("/uploads/recibo.pdf"));
}

QCoro::Task<void> loadPicture()
{
    co_await NetworkImageLoader::load(QStringLiteral("/uploads/foto.png"));
}

QCoro::Task<void> changeOwnPassword() { return AuthService::changePassword(7, kOldPassword, kNewPassword, kNewPassword); }

ConvenioPasswordDraft portalLogin()
{
    ConvenioPasswordDraft draft;
    draft.convenioId = QStringLiteral("unimed-litoral");
    draft.login = QStringLiteral("recepcao.varena");
    draft.password = kPortalPassword;
    return draft;
}

QCoro::Task<void> addPortalLogin() { co_await ConvenioPasswordService().addPassword(portalLogin(), 7); }
QCoro::Task<void> updatePortalLogin() { return ConvenioPasswordService().updatePassword(3, portalLogin(), 7); }
QCoro::Task<void> readPortalLogins() { co_await ConvenioPasswordService().getPasswords(7); }

const QByteArray kPortalLoginReply =
    utf8(QStringLiteral(R"({"id":3,"convenio_id":"unimed-litoral","login":"recepcao.varena","password":"%1","user_id":7})")
             .arg(kPortalPassword));

const QByteArray kSignedIn = utf8(QStringLiteral(R"({"token":"%1","user_id":7})").arg(kToken));
const QByteArray kTemporaryReply = utf8(QStringLiteral(R"({"temporary_password":"%1"})").arg(kTemporary));

} // namespace

class SecretsInLogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        QVERIFY(QLoggingCategory(("varena.http")).isDebugEnabled());
        qInstallMessageHandler(capture);
    }
    void cleanupTestCase() { qInstallMessageHandler(nullptr); }

    void noSecretInTheLog_data()
    {
        QTest::addColumn<int>("step");
        for (size_t i = 0; i < steps().size(); ++i)
            QTest::newRow(steps()[i].name) << static_cast<int>(i);
    }
    void noSecretInTheLog()
    {
        QFETCH(int, step);
        const Step &s = steps()[static_cast<size_t>(step)];
        TestStores stores = TestStores::install();
        stores.credentials->values.insert(AuthService::tokenKey, kToken);
        FakeBackend backend;
        QVERIFY(backend.start());
        if (s.unreachable)
            ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        else
            backend.on(s.method, s.path, s.reply);
        {
            const QMutexLocker lock(&logMutex);
            captured.clear();
        }
        try {
            awaitTask(s.run());
        } catch (const std::exception &) {
        }
        const QMutexLocker lock(&logMutex);
        QVERIFY2(!captured.isEmpty(), "nothing was logged: the capture does not work");
        const QString log = captured.join(u'\n');
        for (const QString &secret : secrets())
            QVERIFY2(!log.contains(secret), qPrintable(u"found in the log:\n"_qs + log));
    }

private:
    static const std::vector<Step> &steps()
    {
        const QString login = QStringLiteral("/login");
        const QString change = QStringLiteral("/user/7/password");
        const QString reset = QStringLiteral("/api/users/4/reset-password");
        const QString file = QStringLiteral("/uploads/recibo.pdf");
        const QString picture = QStringLiteral("/uploads/foto.png");
        const QString logins = QStringLiteral("/api/convenio-passwords");
        static const std::vector<Step> list = {
            {"sign-in accepted", "POST", login, FakeReply::json(200, kSignedIn), false, signIn},
            {"sign-in refused", "POST", login, FakeReply::json(401, R"({"message":"Credenciais inválidas."})"), false, signIn},
            {"sign-in reply without user id", "POST", login,
             FakeReply::json(200, utf8(QStringLiteral(R"({"token":"%1"})").arg(kToken))), false, signIn},
            {"sign-in reply not JSON", "POST", login, FakeReply::raw(200, "token=" + utf8(kToken), "text/plain"), false, signIn},
            {"sign-in unreachable", "POST", login, {}, true, signIn},
            {"password change accepted", "PUT", change, FakeReply::json(200, "{}"), false, changeOwnPassword},
            {"password change refused", "PUT", change, FakeReply::json(400, R"({"message":"Senha atual incorreta."})"), false,
             changeOwnPassword},
            {"password change unreachable", "PUT", change, {}, true, changeOwnPassword},
            {"admin reset accepted", "POST", reset, FakeReply::json(200, kTemporaryReply), false, resetByAdmin},
            {"admin reset refused", "POST", reset, FakeReply::json(403, R"({"message":"Sem permissão."})"), false, resetByAdmin},
            {"admin reset password not text", "POST", reset,
             FakeReply::json(200, utf8(QStringLiteral(R"({"temporary_password":["%1"]})").arg(kTemporary))), false,
             resetByAdmin},
            {"admin reset reply cut short", "POST", reset, FakeReply::json(200, kTemporaryReply.chopped(2)), false,
             resetByAdmin},
            {"sign-in reply cut short", "POST", login, FakeReply::json(200, kSignedIn.left(kSignedIn.indexOf(",") - 1)),
             false, signIn},
            {"admin reset reply not JSON", "POST", reset, FakeReply::raw(200, utf8(kTemporary), "text/plain"), false, resetByAdmin},
            {"admin reset unreachable", "POST", reset, {}, true, resetByAdmin},
            {"file download accepted", "GET", file, FakeReply::raw(200, "%PDF-1.4", "application/pdf"), false, downloadFile},
            {"file download refused", "GET", file, FakeReply::json(403, R"({"message":"Sem permissão."})"), false,
             downloadFile},
            {"file download unreachable", "GET", file, {}, true, downloadFile},
            {"picture not a picture", "GET", picture, FakeReply::raw(200, "<html></html>", "text/html"), false, loadPicture},
            {"picture refused", "GET", picture, FakeReply::json(404, "{}"), false, loadPicture},
            {"picture unreachable", "GET", picture, {}, true, loadPicture},
            {"portal login saved", "POST", logins, FakeReply::json(201, kPortalLoginReply), false, addPortalLogin},
            {"portal login refused, quoting it", "POST", logins,
             FakeReply::json(400, utf8(QStringLiteral("{\"message\":\"Senha '%1' recusada.\"}").arg(kPortalPassword))),
             false, addPortalLogin},
            {"portal login reply not JSON", "POST", logins, FakeReply::raw(201, "password=" + utf8(kPortalPassword), "text/plain"),
             false, addPortalLogin},
            {"portal login reply cut short", "POST", logins, FakeReply::json(201, kPortalLoginReply.chopped(3)), false,
             addPortalLogin},
            {"portal login password not text", "POST", logins,
             FakeReply::json(201, utf8(QStringLiteral(R"({"id":3,"password":["%1"]})").arg(kPortalPassword))), false,
             addPortalLogin},
            {"portal login unreachable", "POST", logins, {}, true, addPortalLogin},
            {"portal login change refused", "PUT", logins + u"/3"_qs,
             FakeReply::raw(403, utf8(kPortalPassword), "text/plain"), false, updatePortalLogin},
            {"portal logins read", "GET", logins, FakeReply::json(200, "[" + kPortalLoginReply + "]"), false,
             readPortalLogins},
            {"portal logins read, one unreadable", "GET", logins,
             FakeReply::json(200, "[" + kPortalLoginReply + R"(,{"id":"4"}])"), false, readPortalLogins},
        };
        return list;
    }
};

int main(int argc, char **argv)
{
    // The environment's rules would outrank the ones the test sets.
    qunsetenv("QT_LOGGING_RULES");
    QCoreApplication app(argc, argv);
    SecretsInLogTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_secrets_in_log.moc"
