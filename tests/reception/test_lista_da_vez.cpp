// The turn list's records, its client and its controller (no widgets).

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "controllers/reception/lista_da_vez_controller.h"
#include "services/api_exception.h"
#include "services/reception/lista_da_vez_service.h"
#include "utils/api_constants.h"

#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {

using Contract::discard;

const QString kToken = QStringLiteral("tok-lista");
// These calls put the prefix before refused statuses as well as before unreadable replies. A 503
// while loading reads "Erro de conexão: Erro 503: Falha ao carregar a lista da vez."
const QString kPrefix = QStringLiteral("Erro de conexão: ");

// The order here is deliberate test data: the periods are not alphabetical, and in "noite" the
// doctor with `ordem` 2 precedes the one with 1, so any sorting shows up. The three patients cover
// a return doctor that is absent, null and given.
const QByteArray kDay = R"({
    "tarde": [{"id": 7, "periodo": "tarde", "medico_id": 3, "medico_nome": "Dra. Inês", "ordem": 1,
               "pacientes": [{"id": 1, "nome_paciente": "Ana", "tipo_atendimento": "particular"},
                             {"id": 2, "nome_paciente": "Bia", "tipo_atendimento": "retorno", "retorno_de_medico_nome": null},
                             {"id": 3, "nome_paciente": "Caio", "tipo_atendimento": "retorno", "retorno_de_medico_nome": "Dr. Luz"}]}],
    "extra": [],
    "noite": [{"id": 9, "periodo": "noite", "medico_id": 4, "medico_nome": "Dr. Jó", "ordem": 2, "pacientes": []},
              {"id": 8, "periodo": "noite", "medico_id": 5, "medico_nome": "Dr. Lu", "ordem": 1, "pacientes": []}]
})";

ListaDaVezService client() { return ListaDaVezService(ApiConstants::baseUrl()); }

// Adding a patient appears twice because its body has two forms: without a return doctor the key
// is still sent, as null, and with one it holds the id. Blanks around the name are kept. The POST
// calls are accepted with 201, the others with 200, and the removed patient's id goes in the path.
QList<Contract::Operation> operations()
{
    // Builds the expectation for a refused status from the shared prefix and a fixed text. The
    // texts contain accents, so they are read as UTF-8.
    const auto refused = [](const char *text) { return Contract::wrappedFixed(kPrefix, QString::fromUtf8(text)); };
    return {
        {"fetchListaDaVez", [] { return discard(client().fetchListaDaVez(QDate(2025, 3, 9))); }, "GET",
         "/api/lista-da-vez", "date=2025-03-09", 200, "{}", "", refused("Falha ao carregar a lista da vez."),
         Contract::guarded(kPrefix)},
        {"addMedicoToLista", [] { return client().addMedicoToLista(QDate(2025, 3, 9), QStringLiteral("tarde"), 12); },
         "POST", "/api/lista-da-vez", "", 201, "{}", R"({"atendimento_date":"2025-03-09","periodo":"tarde","medico_id":12})",
         refused("Falha ao adicionar médico."), Contract::guarded(kPrefix)},
        {"addPacienteToLista",
         [] { return client().addPacienteToLista(7, QStringLiteral(" Zé "), std::nullopt, QStringLiteral("particular")); },
         "POST", "/api/lista-da-vez/pacientes", "", 201, "{}",
         R"({"atendimento_id":7,"tipo_atendimento":"particular","nome_paciente":" Zé ","retorno_de_medico_id":null})",
         refused("Falha ao adicionar paciente."), Contract::guarded(kPrefix)},
        {"addPacienteToLista (retorno)",
         [] { return client().addPacienteToLista(7, QStringLiteral("Ana"), 4, QStringLiteral("retorno")); }, "POST",
         "/api/lista-da-vez/pacientes", "", 201, "{}",
         R"({"atendimento_id":7,"tipo_atendimento":"retorno","nome_paciente":"Ana","retorno_de_medico_id":4})",
         refused("Falha ao adicionar paciente."), Contract::guarded(kPrefix)},
        {"removePacienteFromLista", [] { return client().removePacienteFromLista(31); }, "DELETE",
         "/api/lista-da-vez/pacientes/31", "", 200, "{}", "", refused("Falha ao remover paciente."),
         Contract::guarded(kPrefix)},
    };
}

// Builds the JSON of a day with one doctor and no patients. The period is written twice, as the
// key of the group and inside the entry, and the name must be given as UTF-8 bytes.
QByteArray oneDoctorIn(const char *periodo, const QByteArray &name)
{
    Json entry = Json::object();
    entry["id"] = 1;
    entry["periodo"] = periodo;
    entry["medico_id"] = 1;
    entry["medico_nome"] = name.toStdString();
    entry["ordem"] = 1;
    entry["pacientes"] = Json::array();
    Json day = Json::object();
    day[periodo] = Json::array({entry});
    return QByteArray::fromStdString(day.dump());
}

} // namespace

// The tests go from the inside out: first the records read from plain JSON, then the client, whose
// single task is awaited, and last the controller, which works through signals and state.
// Controller calls return before the replies arrive, so those tests wait with the QTRY macros,
// which keep the event loop turning. Each test and each data row gets its own signed-in backend
// from init().
class ListaDaVezTest : public QObject, SignedInClient {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        QVERIFY(signInClient(kToken));
    }
    // Drops the registered replies and recorded requests together with the backend, so the request
    // counts in one test do not include those of another.
    void cleanup() { backend.reset(); }

    void readsTheDayInReplyOrder()
    {
        const ListaDaVezDia day = ListaDaVezDia::fromJson(Json::parse(kDay.toStdString()));
        QCOMPARE(day.periodos.size(), 3);
        // Alphabetical order would put "noite" at index 1, so this holds only if both Json and the
        // record keep the order in which the keys were read.
        QCOMPARE(day.periodos[1].first, QString("extra"));
        // A period missing from the reply gives an empty list, not an error.
        QVERIFY(day.entries("manha").isEmpty());
        const QList<AtendimentoEntry> noite = day.entries("noite");
        QCOMPARE(noite.size(), 2);
        QCOMPARE(noite[0].id, 9);   // the reply's order, not `ordem`
        const AtendimentoEntry tarde = day.entries("tarde").constFirst();
        QCOMPARE(tarde.medicoNome, QString("Dra. Inês"));
        QCOMPARE(tarde.pacientes.size(), 3);
        // An absent key and an explicit null both end as an empty optional.
        QVERIFY(!tarde.pacientes[0].retornoDeMedicoNome);
        QVERIFY(!tarde.pacientes[1].retornoDeMedicoNome);
        QCOMPARE(*tarde.pacientes[2].retornoDeMedicoNome, QString("Dr. Luz"));
    }

    // One bad entry fails the whole day.
    void strictEntries_data()
    {
        // Each row pairs a faulty entry with the key that the error message has to name.
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<QString>("key");
        // The shared valid piece keeps each row that uses it down to one fault.
        const QByteArray patients = R"("pacientes":[])";
        QTest::newRow("no ordem") << QByteArray(R"({"id":1,"periodo":"manha","medico_id":2,"medico_nome":"A",)" + patients + "}")
                                  << "ordem";
        QTest::newRow("medico_id a text")
            << QByteArray(R"({"id":1,"periodo":"manha","medico_id":"2","medico_nome":"A","ordem":1,)" + patients + "}")
            << "medico_id";
        QTest::newRow("periodo null")
            << QByteArray(R"({"id":1,"periodo":null,"medico_id":2,"medico_nome":"A","ordem":1,)" + patients + "}")
            << "periodo";
        QTest::newRow("no pacientes") << QByteArray(R"({"id":1,"periodo":"manha","medico_id":2,"medico_nome":"A","ordem":1})")
                                      << "pacientes";
        // The fault lies one level deeper, in a patient, and must still be named by its own key.
        QTest::newRow("patient without type")
            << QByteArray(R"({"id":1,"periodo":"manha","medico_id":2,"medico_nome":"A","ordem":1,"pacientes":[{"id":3,"nome_paciente":"B"}]})")
            << "tipo_atendimento";
        // Null is allowed for this key, as kDay shows, but a value of another type is refused, not
        // ignored.
        QTest::newRow("return doctor a number")
            << QByteArray(R"({"id":1,"periodo":"manha","medico_id":2,"medico_nome":"A","ordem":1,"pacientes":[{"id":3,"nome_paciente":"B","tipo_atendimento":"retorno","retorno_de_medico_nome":5}]})")
            << "retorno_de_medico_nome";
    }
    void strictEntries()
    {
        QFETCH(QByteArray, entry);
        QFETCH(QString, key);
        const QByteArray good = R"({"id":2,"periodo":"manha","medico_id":2,"medico_nome":"A","ordem":1,"pacientes":[]})";
        // A good entry stands before the faulty one. A reader that skipped bad entries would
        // return one doctor, and the awaited failure would not come.
        backend->on("GET", "/api/lista-da-vez", FakeReply::json(200, R"({"manha":[)" + good + "," + entry + "]}"));
        const ApiException e = awaitFailure<ApiException>(client().fetchListaDaVez(QDate(2025, 3, 9)));
        // The words after the prefix tell an unreadable reply from a lost connection, though both
        // begin alike.
        QVERIFY2(e.message().startsWith(kPrefix + u"resposta inválida do servidor: "_qs), qPrintable(e.message()));
        QVERIFY2(e.message().contains(key), qPrintable(e.message()));
        // The server answered 200, so the error has no refused status to report.
        QVERIFY(!e.statusCode());
    }

    void contract_data() { Contract::addRows(operations(), {500}); }
    // Called once for each row of contract_data(). Both build the same list through operations(),
    // so an entry added there gets its rows and its run together.
    void contract() { Contract::run(operations(), *backend, kToken); }

    void doctorAlreadyListedCountsAsAdded()
    {
        // A 409 has to end the task normally, with no exception, so the caller sees the same
        // outcome as after a 201.
        backend->on("POST", "/api/lista-da-vez", FakeReply::json(409, R"({"message":"Já está na lista."})"));
        awaitTask(client().addMedicoToLista(QDate(2025, 3, 9), QStringLiteral("manha"), 1));
    }

    // The declared character set, else UTF-8 (a reply that does not call
    // itself JSON too).
    void decodesByDeclaredCharset_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        const QString text = QString::fromUtf8(oneDoctorIn("manha", "Dra. Conceição"));
        // In Latin-1 the "ç" and "ã" are single bytes that do not form valid UTF-8, so the name
        // comes out right only if the declared character set is used.
        QTest::newRow("latin-1 declared") << text.toLatin1() << QByteArray("application/json; charset=ISO-8859-1");
        QTest::newRow("utf-8 undeclared, json") << text.toUtf8() << QByteArray("application/json");
        // The body must be parsed as JSON even though the header calls it plain text.
        QTest::newRow("utf-8 undeclared, text") << text.toUtf8() << QByteArray("text/plain");
    }
    void decodesByDeclaredCharset()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        // The reply is given raw, so that the row decides both the bytes and the content type.
        backend->on("GET", "/api/lista-da-vez", FakeReply::raw(200, body, contentType));
        const ListaDaVezDia day = awaitTask(client().fetchListaDaVez(QDate(2025, 3, 9)));
        QCOMPARE(day.entries("manha").constFirst().medicoNome, QString("Dra. Conceição"));
    }

    void groupsPatientsByExactType()
    {
        const auto patient = [](int id, const char *type) { return Paciente{id, QStringLiteral("P"), QString::fromUtf8(type), {}}; };
        // Types must match to the letter. "Particular" with a capital, "convenio" and "retorno "
        // with a trailing blank fall into neither group, which leaves ids 3 and 5 as private
        // patients, in the order given, and id 1 as the return.
        const ListaDaVez::PatientGroups groups = ListaDaVez::groupPatients(
            {patient(1, "retorno"), patient(2, "Particular"), patient(3, "particular"), patient(4, "convenio"),
             patient(5, "particular"), patient(6, "retorno ")});
        QCOMPARE(groups.particulares.size(), 2);
        QCOMPARE(groups.particulares[0].id, 3);
        QCOMPARE(groups.particulares[1].id, 5);
        QCOMPARE(groups.retornos.size(), 1);
        // Empty means that both groups are empty, even though a patient was passed in.
        QVERIFY(ListaDaVez::groupPatients({patient(1, "convenio")}).isEmpty());
        QCOMPARE(ListaDaVez::avatarText(QStringLiteral("É")), QString("É"));
        QCOMPARE(ListaDaVez::avatarText(QStringLiteral("Ítalo Reis")), QString("Ít"));
        // Each emoji takes two UTF-16 units, so the two characters kept here are four units long.
        // Cutting after two units would keep just one emoji.
        QCOMPARE(ListaDaVez::avatarText(QStringLiteral("😀😀 Dr. Lins")), QString("😀😀"));
        // The first letter is raised and the rest are lowered, not left as they were.
        QCOMPARE(ListaDaVez::capitalize(QStringLiteral("rETORNO")), QString("Retorno"));
    }

    // The chevrons move by calendar days, also across a daylight-saving
    // change, and each day is asked for.
    void stepsByCalendarDays()
    {
        backend->on("GET", "/api/lista-da-vez", FakeReply::json(200, "{}"));
        backend->on("GET", "/api/medicos", FakeReply::json(200, R"({"medicos":[]})"));
        ListaDaVezController lista(nullptr, QDate(2018, 11, 3));   // the night Brazil last moved its clocks forward
        lista.load();
        lista.stepDays(1);
        QCOMPARE(lista.selectedDate(), QDate(2018, 11, 4));
        lista.stepDays(1);
        // Traced from 3 November: one step gives the 4th, another the 5th, and three back the 2nd.
        // With the first load that makes four requests, one for each day passed.
        lista.stepDays(-3);
        QCOMPARE(lista.selectedDate(), QDate(2018, 11, 2));
        QTRY_COMPARE(lista.state(), ListaDaVezController::State::Loaded);
        // The four loads run side by side on separate connections, so the
        // backend may record them in any order: compare the days asked.
        const auto asked = [this] {
            QStringList days;
            for (const RecordedRequest &r : backend->requests()) {
                // Requests for other paths, such as the doctors, are recorded too and must not be
                // counted as days.
                if (r.path == "/api/lista-da-vez")
                    days << r.query.queryItemValue("date");
            }
            // ISO dates sort as text in calendar order, which makes the comparison independent of
            // arrival.
            days.sort();
            return days;
        };
        // Loaded speaks only for the latest day. Requests of the overtaken loads may still be on
        // their way, so the list is polled and not compared once.
        QTRY_COMPARE(asked(), (QStringList{"2018-11-02", "2018-11-03", "2018-11-04", "2018-11-05"}));
    }

    // Two quick steps with the first reply held back: the later day stays.
    void onlyTheLatestLoadIsShown()
    {
        // The reply is built from the request, and the doctor's name carries the last two digits
        // of the date asked. "Dia 11" therefore proves which reply is on show.
        backend->on("GET", "/api/lista-da-vez", [](const RecordedRequest &r) {
            return FakeReply::json(200, oneDoctorIn("manha", ("Dia " + r.query.queryItemValue("date").right(2)).toUtf8()));
        });
        backend->on("GET", "/api/medicos", FakeReply::json(200, R"({"medicos":[]})"));
        // The hold must be set before the first load, or that reply could go out before the later
        // steps are made.
        backend->hold("GET", "/api/lista-da-vez");
        NetworkWatch network;
        ListaDaVezController lista(nullptr, QDate(2025, 3, 9));
        // Each step once the previous request has arrived, so that the held
        // replies stand in the order of the days (separate connections may
        // otherwise arrive in any order).
        lista.load();
        QTRY_COMPARE(backend->heldCount(), 1);
        lista.stepDays(1);
        QTRY_COMPARE(backend->heldCount(), 2);
        lista.stepDays(1);
        QTRY_COMPARE(backend->heldCount(), 3);
        // The newest reply goes first, so the two older ones arrive when the final day is already
        // shown. Releasing from the highest index down also leaves the lower positions as they
        // were.
        backend->release(2);   // 11 March
        QTRY_COMPARE(lista.state(), ListaDaVezController::State::Loaded);
        // The spy starts only after the final day has loaded, so it counts just the signals that
        // the late replies might cause.
        QSignalSpy changed(&lista, &ListaDaVezController::changed);
        backend->release(1);   // 10 March
        backend->release(0);   // 9 March
        // Without this wait the count below would be zero simply because the late replies had not
        // been read yet.
        QTRY_VERIFY(network.idle());   // the late replies were read and changed nothing
        QCOMPARE(changed.count(), 0);
        QCOMPARE(lista.selectedDate(), QDate(2025, 3, 11));
        QCOMPARE(lista.day().entries("manha").constFirst().medicoNome, QString("Dia 11"));
    }

    // A taken change loads the day again; a refused one changes nothing and
    // is reported. Each answer names the change its call gave.
    void changesReloadOnlyWhenTaken()
    {
        backend->on("GET", "/api/lista-da-vez", FakeReply::json(200, oneDoctorIn("tarde", "Dr. Jó")));
        backend->on("GET", "/api/medicos", FakeReply::json(200, R"({"medicos":[]})"));
        backend->on("DELETE", "/api/lista-da-vez/pacientes/4", FakeReply::json(200, "{}"));
        backend->on("DELETE", "/api/lista-da-vez/pacientes/5", FakeReply::json(500, R"({"message":"x"})"));
        ListaDaVezController lista(nullptr, QDate(2025, 3, 9));
        QList<std::pair<int, bool>> ended;
        // Pairs the number returned by removePaciente() with whether the server took the change.
        // The number lets a caller recognise its own change among several.
        connect(&lista, &ListaDaVezController::changeEnded, this,
                [&](int change, bool taken) { ended.append({change, taken}); });
        QList<Feedback> messages;
        connect(&lista, &ListaDaVezController::feedback, this, [&](const Feedback &m) { messages.append(m); });
        lista.load();
        QTRY_COMPARE(lista.state(), ListaDaVezController::State::Loaded);
        // Counts the requests for the day itself; the DELETE paths are longer and do not match.
        const auto loads = [this] {
            int n = 0;
            for (const RecordedRequest &r : backend->requests())
                n += r.path == "/api/lista-da-vez";
            return n;
        };
        const int refused = lista.removePaciente(5);
        QTRY_COMPARE(ended.size(), 1);
        QCOMPARE(ended.constFirst(), std::make_pair(refused, false));
        QCOMPARE(lista.state(), ListaDaVezController::State::Loaded);   // a reload would set Loading at once
        // The one request is the first load, so the refused removal has asked for nothing more.
        QCOMPARE(loads(), 1);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages.constFirst().kind, Feedback::Error);
        QVERIFY2(messages.constFirst().text.startsWith(u"Erro de conexão: Erro 500: "_qs), qPrintable(messages.constFirst().text));

        const int taken = lista.removePaciente(4);
        QVERIFY(taken != refused);
        // The end of the second change must be awaited before its result is read, because the call
        // returns its number before the reply is there.
        QTRY_COMPARE(ended.size(), 2);
        QCOMPARE(ended.constLast(), std::make_pair(taken, true));
        // The reload starts as the change ends; its request reaches the
        // backend a moment later.
        QTRY_COMPARE(loads(), 2);
        // The single message is still the one from the refusal; a taken change reports no feedback
        // of its own.
        QCOMPARE(messages.size(), 1);
    }

    void failedLoadKeepsTheDateAndTellsTheError()
    {
        backend->on("GET", "/api/lista-da-vez", FakeReply::json(503, R"({"message":"fora"})"));
        ListaDaVezController lista(nullptr, QDate(2025, 3, 9));
        lista.load();
        QTRY_COMPARE(lista.state(), ListaDaVezController::State::Failed);
        // The text combines the prefix, the status and the client's fixed message. The server's
        // own "fora" is left out.
        QCOMPARE(lista.error(), QString("Erro de conexão: Erro 503: Falha ao carregar a lista da vez."));
        QCOMPARE(lista.selectedDate(), QDate(2025, 3, 9));
    }
};

// A QCoreApplication is enough, since no widgets are made, and its event loop delivers the replies
// and signals the tests wait for.
QTEST_GUILESS_MAIN(ListaDaVezTest)
#include "test_lista_da_vez.moc"
