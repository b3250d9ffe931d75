// Setting a new password without widgets: the line is cleared while the
// request runs, a failure allows another attempt, a success ends it.

#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/shell/reset_password_controller.h"

#include <QTest>

class ResetPasswordControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void failureThenSuccess()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("POST", "/reset-password", FakeReply::json(400, R"({"message":"Token expirado."})"));
        ResetPasswordController reset(u"abc"_qs);

        reset.resetPassword(u"nova123"_qs);
        QVERIFY(reset.isBusy());
        QVERIFY(reset.message().text.isEmpty());
        QTRY_VERIFY(!reset.isBusy());
        QCOMPARE(reset.message(), (Feedback{u"Token expirado."_qs, Feedback::Error}));
        QVERIFY(!reset.succeeded());

        backend.on("POST", "/reset-password", FakeReply::json(200, R"({"message":"Senha redefinida."})"));
        reset.resetPassword(u"nova123"_qs);
        QVERIFY(reset.message().text.isEmpty());   // the old failure goes while the new request runs
        QTRY_VERIFY(reset.succeeded());
        QCOMPARE(reset.message(), (Feedback{u"Senha redefinida."_qs, Feedback::Success}));
        reset.resetPassword(u"outra123"_qs);   // done: nothing more is sent
        QVERIFY(!reset.isBusy());
        QCOMPARE(backend.requestCount("POST", u"/reset-password"_qs), 2);
        QCOMPARE(backend.lastRequest().body, QByteArray(R"({"token":"abc","new_password":"nova123"})"));
    }
};

QTEST_MAIN(ResetPasswordControllerTest)
#include "test_reset_password_controller.moc"
