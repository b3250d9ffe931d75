// AvisoService and the rules of the form "Adicionar Novo Aviso" (no widgets).

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "controllers/home/add_aviso_controller.h"
#include "services/home/aviso_service.h"
#include "utils/api_constants.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Given both to the sign-in and to the contract run, which must agree on it.
const QString kToken = QStringLiteral("tok-avisos");
// One alert as the backend sends it: the list operation wraps it in brackets, the create operation
// gets it bare.
const QByteArray kAviso = R"({"id":9,"title":"Reunião","subtitle":"Sala 2","type":"warning",)"
                          R"("created_at":"2026-12-14T12:00:00Z","notice_id":null,"author_name":"Ana"})";

using Contract::Failure;
using Contract::discard;

// Built anew for each call, so the base URL is read when an operation runs and not when the table
// is made.
AvisoService service() { return AvisoService(ApiConstants::baseUrl()); }

// Every failure of the list becomes the plain error "Erro de conexão: <erro>".
Contract::Connection plainGuard()
{
    // Puts the list's prefix before the text of the raw failure, which is matched by its start.
    return [](const Failure &raw) {
        return Failure::startingWith<PlainException>(QStringLiteral("Erro de conexão: ") + raw.textFormStart());
    };
}

// The table behind the contract rows: for each operation the call, the request expected, the reply
// given and the failures expected. It is built once, on first use; the calls in it are lambdas and
// send nothing until they are run.
const QList<Contract::Operation> &operations()
{
    static const QList<Contract::Operation> ops = {
        {"fetchAvisos", [] { return discard(service().fetchAvisos()); }, "GET", "/api/avisos", "", 200,
         "[" + kAviso + "]", "",
         [](Contract::Body, const Contract::Connection &) {
             // Two layers show in this text: the refused status first becomes "Exception: Falha ao
             // carregar avisos: ", and the guard around the list then adds "Erro de conexão: ".
             return Failure::startingWith<PlainException>(
                 QStringLiteral("Erro de conexão: Exception: Falha ao carregar avisos: "));
         },
         plainGuard()},
        {"createAviso",
         [] {
             // The single space must reach the body untrimmed, and the missing notice must be sent
             // as null, not left out.
             return discard(service().createAviso(QStringLiteral("Reunião"), QStringLiteral(" "),
                                                  QStringLiteral("warning"), std::nullopt, 7));
         },
         "POST", "/api/avisos", "", 201, kAviso,
         R"({"title":"Reunião","subtitle":" ","type":"warning","author_id":7,"notice_id":null})",
         Contract::always(Failure::startingWith<PlainException>(QStringLiteral("Falha ao criar aviso: "))
                              .withTextForm(QStringLiteral("Exception: Falha ao criar aviso: %1")))},
    };
    return ops;
}

// A single page of notices with ids 1 to count; a count of 0 gives an empty list.
QByteArray noticesPage(int count)
{
    Json notices = Json::array();
    for (int i = 1; i <= count; ++i)
        notices.push_back(Json{{"id", i}, {"title", "Notícia " + std::to_string(i)}});
    return QByteArray::fromStdString(Json{{"notices", notices}, {"total_pages", 1}}.dump());
}

} // namespace

// Covers the alerts at two levels. The contract runs the service's operations against the fake
// backend, and the other tests drive AddAvisoController, which takes the author from the loaded
// profile and answers through its saved and feedback signals. Replies are registered on the
// backend before the form acts, and the results are awaited, since they arrive through the event
// loop.
class AvisosTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Adds the failure statuses 403 and 500 to the table's operations.
    void contract_data() { Contract::addRows(operations(), {403, 500}); }
    void contract()
    {
        SignedInClient client;
        QVERIFY(client.signInClient(kToken));
        Contract::run(operations(), *client.backend, kToken);
    }

    void savesAsTheSignedInUserWithTheChosenNotice()
    {
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("gerente"))));
        s.backend.on("GET", "/api/notices", FakeReply::json(200, noticesPage(3)));
        s.backend.on("POST", "/api/avisos", FakeReply::json(201, kAviso));
        AddAvisoController form(&s.profiles);
        form.loadNotices();
        QTRY_COMPARE(form.notices().size(), 3);
        // The picker asks for one page of up to 100 notices.
        QCOMPARE(s.backend.lastRequest().query.toString(), u"page=1&limit=100"_qs);

        QSignalSpy saved(&form, &AddAvisoController::saved);
        form.submit(QStringLiteral("Reunião"), QStringLiteral("Sala 2"), QStringLiteral("info"), 2);
        // The flag is up as soon as submit() returns, and that is what makes the second submit
        // below a no-op; the request count of 1 proves it.
        QVERIFY(form.isSaving());
        form.submit(QStringLiteral("Reunião"), QStringLiteral("Sala 2"), QStringLiteral("info"), 2);   // ignored
        QTRY_COMPARE(saved.count(), 1);
        QVERIFY(!form.isSaving());
        QCOMPARE(s.backend.requestCount("POST", "/api/avisos"), 1);
        // submit() takes no author: the 7 comes from the signed-in profile, while notice 2 is one
        // of the three loaded above.
        QCOMPARE(s.backend.lastRequest().body,
                 QByteArray(R"({"title":"Reunião","subtitle":"Sala 2","type":"info","author_id":7,"notice_id":2})"));
    }

    // A failed picker load offers nothing and the alert still saves; the
    // backend answering 200 instead of 201 is a failure.
    void pickerFailureAndARefusedStatus()
    {
        SignedInProfile s;
        QVERIFY(s.start(SignedIn::profile(QStringLiteral("coordenador"))));
        s.backend.on("GET", "/api/notices", FakeReply::json(500, "{}"));
        s.backend.on("POST", "/api/avisos", FakeReply::json(200, kAviso));
        AddAvisoController form(&s.profiles);
        form.loadNotices();
        // Waits on the flag, because the list is empty both before and after a failed load.
        QTRY_VERIFY(!form.noticesLoading());
        QVERIFY(form.notices().isEmpty());

        QSignalSpy saved(&form, &AddAvisoController::saved);
        QSignalSpy feedback(&form, &AddAvisoController::feedback);
        form.submit(QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("warning"), std::nullopt);
        QTRY_COMPARE(feedback.count(), 1);
        // The form's own prefix stands before the text of the service's exception, which ends in
        // the status received.
        QCOMPARE(feedback.first().first().value<Feedback>(),
                 (Feedback{u"Erro ao criar aviso: Exception: Falha ao criar aviso: 200"_qs, Feedback::Error}));
        QCOMPARE(saved.count(), 0);
        QVERIFY(!form.isSaving());

        // The same form is sent again with the expected status, showing that a failure leaves it
        // usable.
        s.backend.on("POST", "/api/avisos", FakeReply::json(201, kAviso));
        form.submit(QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("warning"), std::nullopt);
        QTRY_COMPARE(saved.count(), 1);
    }

    void withoutAProfileNothingIsSent()
    {
        SignedInProfile s;   // nobody signed in: no profile loaded
        QVERIFY(s.backend.start());
        s.backend.on("POST", "/api/avisos", FakeReply::json(201, kAviso));
        AddAvisoController form(&s.profiles);
        QSignalSpy feedback(&form, &AddAvisoController::feedback);
        form.submit(QStringLiteral("T"), QStringLiteral("S"), QStringLiteral("info"), std::nullopt);
        // Not awaited: without a profile the error is reported before submit() returns.
        QCOMPARE(feedback.count(), 1);
        const auto said = feedback.first().first().value<Feedback>();
        QVERIFY(said.text.startsWith(u"Erro ao criar aviso: "_qs));
        QCOMPARE(said.kind, Feedback::Error);
        QVERIFY(!form.isSaving());
        // Gives a request sent by mistake time to arrive before the count is read.
        QTest::qWait(50);
        QCOMPARE(s.backend.requestCount("POST", "/api/avisos"), 0);
    }
};

QTEST_MAIN(AvisosTest)
#include "test_avisos.moc"
