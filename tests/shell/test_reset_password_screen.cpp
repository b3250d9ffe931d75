/*
 * Runs the whole application window against a fake backend and works the password reset form by
 * its fields and buttons. Each case builds its own ResetFixture, which opens the login route,
 * pushes the reset route with a token and waits for the window. A reply has to be registered
 * before the form is submitted. Results that come over the network are awaited with the QTRY
 * macros, while field errors and the busy state are read at once.
 */
#include "app/app_setup.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "app/my_app.h"
#include "widgets/theme/theme.h"
#include "widgets/common/navigator.h"
#include "widgets/shell/login_screen.h"
#include "widgets/shell/reset_password_screen.h"
#include "services/shell/auth_service.h"
#include "utils/api_constants.h"
#include "widgets/common/loading_button.h"
#include "widgets/common/text_field.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// The reset screen reached through its route, over the login screen.
struct ResetFixture {
    // Members are destroyed in reverse order: the window goes first, while the backend and the
    // stores still exist.
    TestStores stores = TestStores::install();
    FakeBackend backend;
    std::unique_ptr<MyApp> app;

    // False when the backend does not start, the route is not pushed or the window is not exposed
    // in time. Callers wrap it in QVERIFY, since screen() needs the window made here.
    bool start()
    {
        if (!backend.start())
            return false;
        app = std::make_unique<MyApp>();
        app->resize(1200, 800);
        app->navigator()->replaceNamed(QStringLiteral("/login"));
        // %2B is an encoded plus sign, so the screen has to end up with the token tok+1 and not
        // tok%2B1.
        if (!app->navigator()->pushNamed(QStringLiteral("/reset-password?token=tok%2B1")))
            return false;
        app->show();
        return QTest::qWaitForWindowExposed(app.get());
    }
    // Null when the top screen is of another type, so fill() may be called only while the reset
    // screen is on top.
    ResetPasswordScreen *screen() const { return qobject_cast<ResetPasswordScreen *>(app->navigator()->top()); }
    void fill(const QString &password, const QString &confirmation) const
    {
        screen()->passwordField()->setText(password);
        screen()->confirmationField()->setText(confirmation);
    }
};

} // namespace

class ResetPasswordScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    void validation_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("passwordError");
        QTest::addColumn<QString>("confirmationError");
        QTest::newRow("empty") << "" << "" << "Campo obrigatório." << "";
        QTest::newRow("five characters") << "12345" << "12345" << "A senha deve ter no mínimo 6 caracteres." << "";
        QTest::newRow("six characters") << "123456" << "123456" << "" << "";
        QTest::newRow("empty confirmation") << "123456" << "" << "" << "As senhas não coincidem.";
        QTest::newRow("confirmation differs") << "123456" << "654321" << "" << "As senhas não coincidem.";
    }
    void validation()
    {
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, passwordError);
        QFETCH(QString, confirmationError);
        ResetFixture f;
        QVERIFY(f.start());
        // Only the "six characters" row gets as far as this reply. A refusal will do, because the
        // row checks that a request is made and not how it ends.
        f.backend.on("POST", "/reset-password", FakeReply::json(400, R"({"message":"Token inválido ou expirado."})"));
        f.fill(password, confirmation);
        QTest::mouseClick(f.screen()->submitButton(), Qt::LeftButton);
        QCOMPARE(f.screen()->passwordField()->errorText(), passwordError);
        QCOMPARE(f.screen()->confirmationField()->errorText(), confirmationError);
        const bool valid = passwordError.isEmpty() && confirmationError.isEmpty();
        // The valid row waits until its one request has arrived; the others expect 0, which is met
        // at once.
        QTRY_COMPARE(f.backend.requests().size(), valid ? 1 : 0);
    }

    void successLeadsToTheLoginScreen()
    {
        ResetFixture f;
        // With a session token in the store, the later check on the authorization header has
        // something to rule out: the reset request must go without it even for a person who is
        // signed in.
        f.stores.credentials->values.insert(AuthService::tokenKey, QStringLiteral("sessao"));
        QVERIFY(f.start());
        f.backend.on("POST", "/reset-password", FakeReply::json(200, R"({"message":"Senha redefinida com sucesso!"})"));
        ResetPasswordScreen *screen = f.screen();
        QCOMPARE(screen->token(), u"tok+1"_qs);
        f.fill(QStringLiteral("segredo1"), QStringLiteral("segredo1"));
        screen->submit();
        QVERIFY(screen->isBusy());
        screen->submit();   // ignored while busy
        QTRY_VERIFY(screen->succeeded());

        QCOMPARE(f.backend.requests().size(), 1);
        QCOMPARE(f.backend.lastRequest().body, QByteArray(R"({"token":"tok+1","new_password":"segredo1"})"));
        QVERIFY(f.backend.lastRequest().header("authorization").isEmpty());
        QCOMPARE(screen->message(), u"Senha redefinida com sucesso!"_qs);
        QCOMPARE(screen->messageLabel()->palette().color(QPalette::WindowText), Theme::success);
        QVERIFY(screen->passwordField()->isHidden());
        QVERIFY(screen->confirmationField()->isHidden());
        QVERIFY(screen->submitButton()->isHidden());
        QVERIFY(screen->loginButton()->isVisible());

        // The click may delete the screen; a QPointer turns null then, where the plain pointer
        // would dangle.
        QPointer<ResetPasswordScreen> reset = screen;
        QTest::mouseClick(screen->loginButton(), Qt::LeftButton);
        QVERIFY(qobject_cast<LoginScreen *>(f.app->navigator()->top()));
        QVERIFY(!Navigator::isMounted(reset));
        // Goes through the whole stack, since a reset screen left underneath the login screen
        // would not show up in top().
        for (QWidget *below : f.app->navigator()->screens())
            QVERIFY(!qobject_cast<ResetPasswordScreen *>(below));
    }

    void failuresKeepTheForm_data()
    {
        QTest::addColumn<int>("status");   // 0: no connection
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");   // "…" at the end: the beginning
        QTest::newRow("token refused") << 400 << QByteArray(R"({"message":"Token inválido ou expirado."})")
                                       << "Token inválido ou expirado.";
        QTest::newRow("no connection") << 0 << QByteArray() << "Erro de conexão: Connection refused…";
        // Status 200 alone is not success: without a message the reply counts as a failure and the
        // form stays.
        QTest::newRow("reply without message") << 200 << QByteArray("{}") << "Ocorreu um erro: …";
    }
    void failuresKeepTheForm()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        ResetFixture f;
        QVERIFY(f.start());
        // Comes after start(), so the window is already open and only the submit meets a port
        // where nothing listens.
        if (status == 0)
            ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        else
            f.backend.on("POST", "/reset-password", FakeReply::json(status, body));
        ResetPasswordScreen *screen = f.screen();
        f.fill(QStringLiteral("segredo1"), QStringLiteral("segredo1"));
        screen->submit();
        QTRY_VERIFY(!screen->isBusy());
        // "Ocorreu um erro: …" loses its last character, and the message must then begin with
        // "Ocorreu um erro: "; what follows is left open.
        if (message.endsWith(u'…'))
            QVERIFY2(screen->message().startsWith(message.chopped(1)), qPrintable(screen->message()));
        else
            QCOMPARE(screen->message(), message);
        QCOMPARE(screen->messageLabel()->palette().color(QPalette::WindowText), Theme::failure);
        QVERIFY(!screen->succeeded());
        QCOMPARE(screen->passwordField()->text(), u"segredo1"_qs);
        QCOMPARE(screen->confirmationField()->text(), u"segredo1"_qs);
        QVERIFY(screen->submitButton()->isVisible() && screen->submitButton()->isEnabled());
        QVERIFY(!screen->loginButton()->isVisible());
    }
};

QTEST_MAIN(ResetPasswordScreenTest)
#include "test_reset_password_screen.moc"
