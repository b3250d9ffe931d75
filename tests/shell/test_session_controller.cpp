// Signing out without widgets: the token goes, and a store that cannot
// forget it does not keep the person in.

#include "support/test_env.h"

#include "controllers/shell/session_controller.h"
#include "services/shell/auth_service.h"
#include "utils/errors.h"

#include <QTest>

namespace {

// A store whose removal fails.
class StuckStore : public MemoryCredentialStore {
public:
    QCoro::Task<> remove(QString) override
    {
        throw FileSystemException(QStringLiteral("chaveiro bloqueado"));
        // Not reached, but it makes the function a coroutine: the exception is kept in the task
        // and thrown where that is awaited, instead of leaving the call itself.
        co_return;
    }
};

} // namespace

class SessionControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void signOutForgetsOnlyTheToken()
    {
        TestStores stores = TestStores::install();
        stores.credentials->values.insert(AuthService::tokenKey, u"h.p.s"_qs);
        stores.credentials->values.insert(u"outra"_qs, u"valor"_qs);
        SessionController session;
        QStringList said;
        connect(&session, &SessionController::feedback, this, [&](const Feedback &m) { said << m.text; });
        connect(&session, &SessionController::signedOut, this, [&] { said << u"signed out"_qs; });
        session.signOut();
        // Both signals write to one list, so the exact match also rules out feedback: a message
        // before signing out would give two entries and never compare equal.
        QTRY_COMPARE(said, QStringList{"signed out"});
        QCOMPARE(stores.credentials->values.keys(), QList<QString>{u"outra"_qs});
    }

    void aStuckStoreStillSignsOut()
    {
        TestStores::install();
        // Takes the place of the store that install() put in, so it has to come after that call
        // and before signing out.
        Platform::setCredentialStore(std::make_unique<StuckStore>());
        SessionController session;
        QList<Feedback> messages;
        bool signedOut = false;
        connect(&session, &SessionController::feedback, this, [&](const Feedback &m) {
            // A failed QVERIFY leaves only this lambda, but it still marks the test as failed.
            QVERIFY(!signedOut);   // the failure comes first
            messages << m;
        });
        connect(&session, &SessionController::signedOut, this, [&] { signedOut = true; });
        session.signOut();
        QTRY_VERIFY(signedOut);
        QCOMPARE(messages, QList<Feedback>{(Feedback{u"chaveiro bloqueado"_qs, Feedback::Error})});
    }
};

QTEST_MAIN(SessionControllerTest)
#include "test_session_controller.moc"
