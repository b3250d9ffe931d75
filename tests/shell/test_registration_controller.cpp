// The registration's states without widgets: the line while sending, a
// refusal that allows another attempt, and nothing more once registered.

#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/shell/registration_controller.h"

#include <QTest>

// Drives one controller through a refused attempt and then an accepted one against a local fake
// backend. The same route is given a new reply between the two attempts, so backend.on has to come
// before the send it is meant for. The backend's request count shows which of the four calls went
// out.
class RegistrationControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void refusedThenRegisteredOnce()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("POST", "/register", FakeReply::json(409, "{}"));
        RegistrationController registration;
        const auto send = [&] {
            registration.registerUser(u"Maria"_qs, u"12345678901"_qs, u"17/05/1990"_qs, u"maria@varena.com.br"_qs,
                                      u"segredo"_qs);
        };

        send();
        QCOMPARE(registration.state(), RegistrationController::State::Sending);
        QCOMPARE(registration.message(), (Feedback{u"Cadastrando..."_qs, Feedback::Info}));
        send();   // one at a time
        QTRY_COMPARE(registration.state(), RegistrationController::State::Refused);
        QCOMPARE(registration.message(), (Feedback{u"Não foi possível concluir o cadastro."_qs, Feedback::Error}));
        // Two calls were made by now; a count of 1 means that the one made during sending started
        // no request.
        QCOMPARE(backend.requestCount("POST", u"/register"_qs), 1);

        backend.on("POST", "/register", FakeReply::json(201, "{}"));
        send();
        QTRY_VERIFY(registration.isRegistered());
        QCOMPARE(registration.message(), (Feedback{u"Cadastro realizado com sucesso!"_qs, Feedback::Success}));
        send();   // registered: nothing more is sent
        QVERIFY(registration.isRegistered());
        // Gives a request started by the last call time to arrive; without the wait the count
        // would be read too early to notice it.
        QTest::qWait(50);
        QCOMPARE(backend.requestCount("POST", u"/register"_qs), 2);
    }
};

QTEST_MAIN(RegistrationControllerTest)
#include "test_registration_controller.moc"
