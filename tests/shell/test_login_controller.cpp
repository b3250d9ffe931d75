// The sign-in's rules without widgets: the profile is loaded before the
// form is told, one sign-in at a time, the failure's two forms, and the
// reset request's answer handed back to whoever asked.

#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/shell/login_controller.h"
#include "providers/user_profile_provider.h"
#include "utils/api_constants.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Body of an accepted sign-in; its user_id of 7 is why the profile is asked for at /user/7.
const QByteArray kAccepted = R"({"token":"h.p.s","user_id":7})";

// Members are built in this order and destroyed in reverse, so the stores are installed before
// anything else and outlive the rest. Each test declares its controller after the fixture, so the
// controller goes before the profiles it points to.
struct LoginFixture {
    TestStores stores = TestStores::install();
    FakeBackend backend;
    UserProfileProvider profiles;
};

} // namespace

class LoginControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // signedIn comes once the profile load ended, whatever its outcome, and
    // the controller stays busy: the form gives way.
    void signedInAfterTheProfile_data()
    {
        QTest::addColumn<int>("profileStatus");
        QTest::newRow("profile loaded") << 200;
        QTest::newRow("profile refused") << 500;
    }
    void signedInAfterTheProfile()
    {
        QFETCH(int, profileStatus);
        LoginFixture f;
        QVERIFY(f.backend.start());
        f.backend.on("POST", "/login", FakeReply::json(200, kAccepted));
        f.backend.on("GET", "/user/7", FakeReply::json(profileStatus, R"({"id":7,"nome":"Ana","cargo":"colaborador"})"));
        LoginController login(&f.profiles);
        // Empty until the signal comes, so a signal that never came differs from one carrying any
        // id.
        std::optional<int> signedIn;
        bool profileDoneFirst = false;
        connect(&login, &LoginController::signedIn, this, [&](int userId) {
            signedIn = userId;
            // Sampled inside the slot, at the moment of the signal. The same check made after the
            // wait would also pass if the profile had ended loading later than the signal.
            profileDoneFirst = !f.profiles.isLoading() && f.backend.requestCount("GET", u"/user/7"_qs) == 1;
        });

        // No event loop runs between the two calls, so the first cannot have been answered yet and
        // the second surely meets a busy controller. The single POST counted at the end shows it
        // was dropped, not queued.
        login.signIn(u"ana"_qs, u"x"_qs, false);
        QVERIFY(login.isBusy());
        login.signIn(u"ana"_qs, u"x"_qs, false);   // ignored while the first runs
        QTRY_COMPARE(signedIn, std::optional<int>(7));
        QVERIFY(profileDoneFirst);
        QCOMPARE(f.profiles.userProfile().has_value(), profileStatus == 200);
        QVERIFY(login.isBusy());
        QVERIFY(login.error().isEmpty());
        QCOMPARE(f.backend.requestCount("POST", u"/login"_qs), 1);
    }

    void failures_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("failure");
        QTest::newRow("refused: the message alone") << true << u"Falha no login. Resposta: Credenciais inválidas."_qs;
        QTest::newRow("no connection: the text form") << false << u"Erro de conexão: Connection refused"_qs;
    }
    void failures()
    {
        QFETCH(bool, connected);
        QFETCH(QString, failure);
        LoginFixture f;
        QVERIFY(f.backend.start());
        f.backend.on("POST", "/login", FakeReply::json(401, R"({"message":"Credenciais inválidas."})"));
        // Moves the address away from the running backend, so the attempt fails at the connection
        // and the 401 set above goes unused.
        if (!connected)
            ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        LoginController login(&f.profiles);
        QSignalSpy signedIn(&login, &LoginController::signedIn);
        login.signIn(u"ana"_qs, u"x"_qs, true);
        // A failure frees the controller for another attempt, unlike a success, which leaves it
        // busy.
        QTRY_VERIFY(!login.isBusy());
        QVERIFY2(login.error().startsWith(failure), qPrintable(login.error()));
        QVERIFY(signedIn.isEmpty());
        // The credential is kept although the sign-in failed, because remembering was asked for;
        // the raw store and the controller's own reader must agree.
        QCOMPARE(f.stores.preferences->getString(LoginController::savedCredentialKey), std::optional<QString>(u"ana"_qs));
        QCOMPARE(LoginController::rememberedCredential(), std::optional<QString>(u"ana"_qs));
    }

    // The answer names the asker while it exists, and comes before its message.
    void resetRequestAnswersItsAsker()
    {
        LoginFixture f;
        QVERIFY(f.backend.start());
        f.backend.on("POST", "/password-reset-request", FakeReply::json(200, "{}"));
        LoginController login(&f.profiles);
        // Both signals write into this one list, so its order shows that each answer came before
        // its message.
        QStringList said;
        connect(&login, &LoginController::resetRequestAnswered, this,
                [&](QObject *asker) { said << (asker ? asker->objectName() : u"(gone)"_qs); });
        connect(&login, &LoginController::feedback, this, [&](const Feedback &m) {
            said << (m.kind == Feedback::Success ? u"green "_qs : u"red "_qs) + m.text;
        });

        QObject kept;
        kept.setObjectName(QStringLiteral("kept"));
        auto *gone = new QObject;
        login.requestPasswordReset(u"ana"_qs, &kept);
        QTRY_COMPARE(said.size(), 2);
        // Keeps the second request unanswered, so the asker is surely deleted between request and
        // answer. Waiting for heldCount() to reach 1 proves the request had arrived before the
        // delete.
        f.backend.hold("POST", "/password-reset-request");
        login.requestPasswordReset(u"ana"_qs, gone);
        QTRY_COMPARE(f.backend.heldCount(), 1);
        delete gone;
        f.backend.release();
        QTRY_COMPARE(said.size(), 4);
        QCOMPARE(said, (QStringList{"kept", "green Solicitação enviada. Verifique seu email.", "(gone)",
                                    "green Solicitação enviada. Verifique seu email."}));
    }
};

// The Q_OBJECT class is defined in a .cpp, so the moc output has to be included after it.
QTEST_MAIN(LoginControllerTest)
#include "test_login_controller.moc"
