/*
 * Runs EscalaMedicaService against a fake backend and checks the requests it sends, the values it
 * returns and the errors it raises. One table describes each operation with its request, its
 * accepted reply and its error texts; `contracts()` translates the table for the shared harness,
 * which drives the general cases. The remaining tests register a reply by method and path, await a
 * single call, and look at the result, the exception or the recorded request. Before each test
 * `init` signs the client in with a known token, and `cleanup` drops the backend.
 */
#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "services/api_exception.h"
#include "services/schedule/escala_medica_service.h"
#include "utils/api_constants.h"

#include <QTime>

namespace {

using Contract::discard;

// Says where the error text comes from when the backend refuses a request. Fixed uses the
// operation's own text, Message prefers the "message" in the reply and falls back to that text,
// and Shared is handed to the harness as `Contract::layer`.
enum class Style { Fixed, Message, Shared };

// One operation of the client with what the backend sees and answers.
struct Operation {
    // Rows of the table are filled by position, so a field added or moved here shifts the meaning
    // of the values in all the rows. Several neighbours are strings, and a mix-up among them would
    // still compile.
    const char *name;
    QByteArray method;
    QString path;
    QString query;
    // The one status taken as success. Another success status is expected to be refused too, for
    // example 200 where the operation wants 201.
    int accepted;
    // Has to be a reply the operation can decode, since the accepted case runs through the real
    // reading code.
    QByteArray okReply;
    QByteArray expectedBody;   // empty: the request has no body
    Style style;
    QString failureText;
    QString prefix;            // empty: not guarded
    // A plain function pointer, so the lambdas in the table cannot capture anything. Their
    // arguments are literals that have to agree with the path, query and body given in the same
    // row.
    QCoro::Task<void> (*call)(const EscalaMedicaService &);
};

// Used both as the argument of `updateShift` and, dumped to text, as the body expected on the
// wire. The test thus shows that the service sends the object as it was given, key order included.
Json sampleShiftBody()
{
    Json doctors = Json::array();
    doctors.push_back(DoctorEntry{"Dra. Ana Ribeiro", "08:00-12:00", std::nullopt, 4}.toJson());
    Json body = Json::object();
    body["unit_id"] = 2;
    body["day_of_week"] = 3;
    body["time_slot"] = "08h00-13h00";
    body["doctors"] = std::move(doctors);
    return body;
}

// A slot reply that the decoder accepts. It serves alone for creating and updating, and inside
// brackets as the list reply.
const QByteArray kHorario = R"({"id":9,"dia_semana":2,"horario_inicio":"07:05","horario_fim":"13:00"})";

HorarioBody horarioBody()
{
    // The start is a QTime and the end is already text, so an update has to convert one and leave
    // the other alone. Other tests reach these members by position: index 2 is the start and index
    // 3 the end.
    return {{"unidade_id", 1}, {"dia_semana", 2}, {"horario_inicio", QTime(7, 5)}, {"horario_fim", "13:00"}};
}

const QList<Operation> &operations()
{
    // The order of the rows is part of the contract. The test of unreadable replies picks
    // operations by index, 0 for `fetchSchedules` up to 17 for `createHorario`, so a row put in
    // the middle shifts those numbers.
    static const QList<Operation> ops{
        {"fetchSchedules", "GET", "/api/escala-medica/schedules/all", {}, 200, R"({"c":{"title":"Unidade C"}})", {},
         Style::Fixed, "Falha ao carregar escalas.", "Erro de conexão: ",
         [](const EscalaMedicaService &s) { return discard(s.fetchSchedules()); }},
        {"fetchShiftChanges", "GET", "/api/escala-medica/shift-changes", {}, 200, R"({"Março 2025":[]})", {},
         Style::Fixed, "Falha ao carregar trocas de plantão.", "Erro de conexão: ",
         [](const EscalaMedicaService &s) { return discard(s.fetchShiftChanges()); }},
        {"fetchHorarios", "GET", "/api/escala-horarios", "unidade_id=3", 200, "[" + kHorario + "]", {}, Style::Shared,
         "Falha ao carregar horários.", "Erro de conexão: ",
         [](const EscalaMedicaService &s) { return discard(s.fetchHorarios(3)); }},
        {"fetchTodaySchedules", "GET", "/api/escala-medica/schedules/today", {}, 200, R"([{"name":"Dr. Paulo"}])", {},
         Style::Fixed, "Falha ao carregar a escala de hoje.", "Erro de conexão: ",
         [](const EscalaMedicaService &s) { return discard(s.fetchTodaySchedules()); }},
        {"fetchTodayShiftChanges", "GET", "/api/escala-medica/shift-changes/today", {}, 200, "[]", {}, Style::Fixed,
         "Falha ao carregar as trocas de hoje.", "Erro de conexão ao buscar trocas de hoje: ",
         [](const EscalaMedicaService &s) { return discard(s.fetchTodayShiftChanges()); }},
        {"fetchTodayDutyStatus", "GET", "/api/duty-status/today", {}, 200, "[]", {}, Style::Fixed,
         "Falha ao carregar status dos plantões.", "Erro de conexão ao buscar status dos plantões: ",
         [](const EscalaMedicaService &s) { return discard(s.fetchTodayDutyStatus()); }},
        {"moveDoctor", "POST", "/api/escala-medica/schedules/move-doctor", {}, 200, "{}",
         R"({"source_unit_id":1,"source_day_of_week":2,"source_time_slot":"08h00-13h00","target_unit_id":3,"target_day_of_week":4,"target_time_slot":"13h00-18h00","doctor_name":"Dra. Ana Ribeiro"})",
         Style::Message, "Falha ao mover o médico.", "Erro de conexão ao mover médico: ",
         [](const EscalaMedicaService &s) {
             // The doctor comes first among the arguments but last in the body. Source and target
             // use different units, days and slots, so swapping the two halves would change the
             // body and fail.
             return s.moveDoctor("Dra. Ana Ribeiro", 1, 2, "08h00-13h00", 3, 4, "13h00-18h00");
         }},
        {"updateShift", "PUT", "/api/escala-medica/schedules", {}, 200, "{}",
         QByteArray::fromStdString(sampleShiftBody().dump()), Style::Message, "Falha ao atualizar o plantão.",
         "Erro de conexão ao atualizar o plantão: ",
         [](const EscalaMedicaService &s) { return s.updateShift(sampleShiftBody()); }},
        {"deleteShift", "DELETE", "/api/escala-medica/schedules", {}, 200, "{}",
         R"({"unit_id":2,"day_of_week":5,"time_slot":"13h00-18h00"})", Style::Fixed, "Falha ao remover o plantão.",
         "Erro de conexão: ",
         [](const EscalaMedicaService &s) { return s.deleteShift(2, 5, "13h00-18h00"); }},
        {"batchAddShifts", "POST", "/api/escala-medica/schedules/batch", {}, 201, "{}",
         R"({"doctor_ids":[1,2],"unit_ids":[3],"days_of_week":[1,3],"time_slots":["08h00-13h00"]})", Style::Message,
         "Falha ao adicionar plantões em lote.", "Erro de conexão ao adicionar plantões: ",
         [](const EscalaMedicaService &s) {
             // The body is parsed from the same text as the expected one, so this row checks that
             // it goes out unchanged and that 201 is the accepted status.
             return s.batchAddShifts(Json::parse(
                 R"({"doctor_ids":[1,2],"unit_ids":[3],"days_of_week":[1,3],"time_slots":["08h00-13h00"]})"));
         }},
        {"addWeekendShift", "POST", "/api/escala-medica/weekend-schedules", {}, 201, "{}",
         R"({"unit_id":3,"week_of_month":2,"saturday_doctors":[],"sunday_doctors":[]})", Style::Message,
         "Falha ao adicionar fim de semana.", "Erro de conexão ao adicionar fim de semana: ",
         [](const EscalaMedicaService &s) {
             // Empty doctor lists must be sent as empty arrays, not dropped from the body.
             return s.addWeekendShift(
                 Json::parse(R"({"unit_id":3,"week_of_month":2,"saturday_doctors":[],"sunday_doctors":[]})"));
         }},
        {"updateWeekendShift", "PUT", "/api/escala-medica/weekend-schedules", {}, 200, "{}",
         R"({"unit_id":3,"week_of_month":2,"day_of_week":6,"doctors":[]})", Style::Message,
         "Falha ao atualizar o plantão de fim de semana.", "Erro de conexão ao atualizar o plantão: ",
         [](const EscalaMedicaService &s) {
             return s.updateWeekendShift(
                 Json::parse(R"({"unit_id":3,"week_of_month":2,"day_of_week":6,"doctors":[]})"));
         }},
        {"deleteWeekendShift", "DELETE", "/api/escala-medica/weekend-schedules/3/2", {}, 200, "{}", {},
         Style::Message, "Falha ao remover fim de semana.", "Erro de conexão: ",
         [](const EscalaMedicaService &s) { return s.deleteWeekendShift(3, 2); }},
        {"addShiftChange", "POST", "/api/escala-medica/shift-changes-add", {}, 201, "{}",
         R"({"date":"14/03/2025","unit":"Unidade Centro","time":"08h00-13h00","from":"Dr. Paulo Lima","to":"Dra. Ana Ribeiro"})",
         Style::Fixed, "Falha ao adicionar a troca de plantão.", "Erro de conexão ao adicionar troca: ",
         [](const EscalaMedicaService &s) {
             // Arguments and body differ in order: the call takes date, from, time, to, unit,
             // while the body has date, unit, time, from, to. All five are texts, so the compiler
             // would not notice a swap, but the expected body does.
             return s.addShiftChange("14/03/2025", "Dr. Paulo Lima", "08h00-13h00", "Dra. Ana Ribeiro",
                                     "Unidade Centro");
         }},
        {"updateShiftChange", "POST", "/api/escala-medica/shift-changes/7", {}, 200, "{}",
         R"({"date":"15/03/2025","unit":"Unidade Sul","time":"13h00-18h00","from":"A","to":"B"})", Style::Message,
         "Falha ao atualizar a troca de plantão.", "Erro de conexão ao atualizar troca: ",
         [](const EscalaMedicaService &s) {
             // The id 7 travels in the path and is not repeated in the body.
             return s.updateShiftChange(
                 7, Json::parse(R"({"date":"15/03/2025","unit":"Unidade Sul","time":"13h00-18h00","from":"A","to":"B"})"));
         }},
        {"deleteShiftChange", "DELETE", "/api/escala-medica/shift-changes/7", {}, 200, "{}", {}, Style::Message,
         "Falha ao excluir a troca de plantão.", "Erro de conexão ao excluir troca: ",
         [](const EscalaMedicaService &s) { return s.deleteShiftChange(7); }},
        {"setDutyStatus", "POST", "/api/duty-status", {}, 200, "{}",
         R"({"duty_id":"Unidade Centro-08h00-13h00","status":"confirmado","user_id":12})", Style::Fixed,
         "Falha ao atualizar o status do plantão.", "Erro de conexão ao atualizar status: ",
         [](const EscalaMedicaService &s) { return s.setDutyStatus("Unidade Centro-08h00-13h00", "confirmado", 12); }},
        {"createHorario", "POST", "/api/escala-horarios", {}, 201, kHorario,
         R"({"unidade_id":1,"dia_semana":2,"horario_inicio":"07:05","horario_fim":"13:00"})", Style::Shared,
         "Falha ao criar horário.", "Erro de conexão: ",
         [](const EscalaMedicaService &s) {
             // Creation sends the values as they are, so the QTime at index 2 is replaced by text
             // first. With the time object left in place the call fails before sending, as
             // `bodyValuesWithoutJsonForm` shows. The update row passes the body untouched because
             // updating does the conversion itself.
             HorarioBody body = horarioBody();
             body[2].second = "07:05";
             return discard(s.createHorario(body));
         }},
        {"updateHorario", "PUT", "/api/escala-horarios/9", {}, 200, kHorario,
         R"({"unidade_id":1,"dia_semana":2,"horario_inicio":"07:05","horario_fim":"13:00"})", Style::Shared,
         "Falha ao atualizar horário.", "Erro de conexão: ",
         [](const EscalaMedicaService &s) { return discard(s.updateHorario(9, horarioBody())); }},
        {"deleteHorario", "DELETE", "/api/escala-horarios/9", {}, 200, "{}", {}, Style::Shared,
         "Falha ao excluir horário.", {}, [](const EscalaMedicaService &s) { return s.deleteHorario(9); }},
    };
    return ops;
}

// The operations as the contract harness drives them, each on an instance
// made with the base address of the moment.
const QList<Contract::Operation> &contracts()
{
    // Built on the first call and kept, so the slot that adds the rows and the slot that runs them
    // see the same list in the same order.
    static const QList<Contract::Operation> list = [] {
        QList<Contract::Operation> out;
        for (const Operation &o : operations()) {
            const QString text = o.failureText;
            // Turns the row's style into the refusal the harness should expect. Fixed and Message
            // are tested by name and what is left falls to `layer`, so a new style would land
            // there unless it is added here.
            Contract::Refusal refusal = o.style == Style::Fixed     ? Contract::fixed(text)
                                        : o.style == Style::Message ? Contract::messageOr(text)
                                                                    : Contract::layer(text);
            // Just the function pointer is captured. An empty prefix in the table becomes
            // `unguarded()`, which applies to `deleteHorario` alone; the other rows expect
            // connection errors to start with their prefix.
            out.append({o.name, [call = o.call] { return call(EscalaMedicaService(ApiConstants::baseUrl())); },
                        o.method, o.path, o.query, o.accepted, o.okReply, o.expectedBody, std::move(refusal),
                        o.prefix.isEmpty() ? Contract::unguarded() : Contract::guarded(o.prefix)});
        }
        return out;
    }();
    return list;
}

} // namespace

class EscalaMedicaServiceTest : public QObject, SignedInClient {
    Q_OBJECT

private:
    // A new service for each call, bound to the address of the backend of the current test.
    EscalaMedicaService service() const { return EscalaMedicaService(backend->baseUrl()); }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls this before each test function and again before each data row, so requests
        // and replies from one row do not reach the next. A failed sign-in stops the row here.
        QVERIFY(signInClient(QStringLiteral("tok-escala")));
    }
    void cleanup() { backend.reset(); }

    // Every operation: accepted, refused (another success status, 500, the
    // bodies without a usable message), no connection, a connection dropped.
    void contract_data()
    {
        // Makes the number of operations explicit: adding a row to the table fails here until the
        // count is updated, a reminder to look at the index numbers used further down.
        QCOMPARE(operations().size(), 20);
        Contract::addRows(contracts(), {500});
    }
    void contract() { Contract::run(contracts(), *backend, QStringLiteral("tok-escala")); }

    void schedulesKeepReplyOrder()
    {
        // Neither the keys nor the ids, 3, 1 and 2, are in sorted order, so sorting by either one
        // would be noticed.
        backend->on("GET", "/api/escala-medica/schedules/all", FakeReply::json(200, R"({
            "zona_sul": {"id": 3, "title": "Unidade Zona Sul", "weekdays": ["Segunda"], "timeSlots": ["08h00-13h00"],
                         "schedule": {"1-08h00-13h00": [{"name": "Dra. Ana Ribeiro"}]}},
            "centro": {"id": 1, "title": "Unidade Centro"},
            "barra": {"id": 2, "title": "Unidade Barra",
                      "weekendSchedule": {"title": "Fim de Semana", "headers": ["Semana","Sábado","Domingo"], "rows": []}}
        })"));
        const ScheduleSet set = awaitTask(service().fetchSchedules());
        QCOMPARE(set.keys(), (QStringList{"zona_sul", "centro", "barra"}));
        QCOMPARE(set.at(0).second.title, QString("Unidade Zona Sul"));   // the default unit
        // Follows one unit from the reply to a doctor's name, which shows that the nested cells
        // are decoded too and not just the list of units.
        QCOMPARE(set.find("zona_sul")->doctorsAt(1, "08h00-13h00").constFirst().name, QString("Dra. Ana Ribeiro"));
        QVERIFY(set.find("barra")->weekendSchedule);
    }

    void swapRecordMonthsKeepReplyOrder()
    {
        // May comes before April, and id 9 before id 4 within May. The months must not be put in
        // calendar order, nor the swaps sorted by id or date.
        backend->on("GET", "/api/escala-medica/shift-changes", FakeReply::json(200, R"({
            "Maio 2025": [{"id": 9, "date": "02/05/2025", "from": "Dr. Paulo Lima", "to": "Dra. Ana Ribeiro"},
                          {"id": 4, "date": "20/05/2025"}],
            "Abril 2025": [],
            "Junho 2025": [{"id": 11}]
        })"));
        const ShiftChangeSet set = awaitTask(service().fetchShiftChanges());
        QCOMPARE(set.keys(), (QStringList{"Maio 2025", "Abril 2025", "Junho 2025"}));
        const QList<TrocaPlantao> &may = *set.find("Maio 2025");
        QCOMPARE(may.size(), 2);
        QCOMPARE(may[0].id, 9);
        QCOMPARE(may[1].id, 4);
        // A month without swaps stays in the set with an empty list instead of disappearing.
        QVERIFY(set.find("Abril 2025")->isEmpty());

        // Registering the same method and path again replaces the earlier reply, so the second
        // call sees an empty object, which is a valid answer with no months.
        backend->on("GET", "/api/escala-medica/shift-changes", FakeReply::json(200, "{}"));
        QVERIFY(awaitTask(service().fetchShiftChanges()).isEmpty());
    }

    void todayViewsGiveTheObjects()
    {
        backend->on("GET", "/api/duty-status/today", FakeReply::json(200, R"([
            {"duty_id": "Unidade Centro-08h00-13h00", "status": "confirmado", "confirmed_by_name": "Marta", "confirmed_at": "2025-03-14T08:02:00Z"}])"));
        // These rows come back as raw JSON objects, not as a struct, so a caller reads the members
        // by name and has to handle missing ones itself.
        const QList<Json> rows = awaitTask(service().fetchTodayDutyStatus());
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].at("confirmed_by_name").get<std::string>(), std::string("Marta"));
    }

    // A successful reply of another shape than the operation reads ends in
    // the connection form with the operation's prefix.
    void unreadableRepliesTakeTheConnectionForm_data()
    {
        // Index into `operations()`, which supplies the method, path, accepted status and call for
        // the row.
        QTest::addColumn<int>("op");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("expectedStart");
        QTest::newRow("schedules an array") << 0 << QByteArray("[]") << "Erro de conexão: resposta inválida do servidor: ";
        // The first unit is fine and the second has no title. One bad unit makes the whole call
        // fail, so no partial set is returned, and the message names the missing member.
        QTest::newRow("unit without title") << 0 << QByteArray(R"({"a":{"title":"A"},"b":{"id":2}})")
                                            << "Erro de conexão: resposta inválida do servidor: campo obrigatório \"title\"";
        QTest::newRow("unit not an object") << 0 << QByteArray(R"({"a":"Centro"})") << "Erro de conexão: resposta inválida do servidor: ";
        // This text is no JSON at all. The expected start stops before any colon here, while a
        // reply that parses but has the wrong shape is followed by a colon and a detail.
        QTest::newRow("schedules not JSON") << 0 << QByteArray("<html></html>") << "Erro de conexão: resposta inválida do servidor";
        QTest::newRow("month not an array") << 1 << QByteArray(R"({"Maio 2025":{}})") << "Erro de conexão: resposta inválida do servidor: ";
        QTest::newRow("swap id a text") << 1 << QByteArray(R"({"Maio 2025":[{"id":"9"}]})")
                                        << "Erro de conexão: resposta inválida do servidor: campo \"id\"";
        // The id is missing while the other slot members are there. Unlike a swap record, a slot
        // cannot do without it.
        QTest::newRow("slot without id") << 2 << QByteArray(R"([{"dia_semana":1,"horario_inicio":"a","horario_fim":"b"}])")
                                         << "Erro de conexão: resposta inválida do servidor: ";
        // The prefix changes with the operation: the shift changes and the duty status of today
        // each have a longer text of their own, while the rows above share the short one.
        QTest::newRow("today element a text") << 4 << QByteArray(R"(["Dr. Paulo"])")
                                              << "Erro de conexão ao buscar trocas de hoje: resposta inválida do servidor: ";
        QTest::newRow("duty status an object") << 5 << QByteArray("{}")
                                               << "Erro de conexão ao buscar status dos plantões: resposta inválida do servidor: ";
        // Creating returns the new slot, so an empty object is a failure even though the status
        // was the accepted 201.
        QTest::newRow("created slot not a slot") << 17 << QByteArray("{}") << "Erro de conexão: resposta inválida do servidor: ";
    }
    void unreadableRepliesTakeTheConnectionForm()
    {
        QFETCH(int, op);
        QFETCH(QByteArray, reply);
        QFETCH(QString, expectedStart);
        const Operation &o = operations()[op];
        // Answers with the operation's own accepted status, so what fails is the reading of the
        // body and not the status check.
        backend->on(o.method, o.path, FakeReply::json(o.accepted, reply));
        const auto e = awaitFailure<ApiException>(o.call(service()));
        QVERIFY2(e.message().startsWith(expectedStart), qPrintable(e.message()));
        // In the connection form the exception carries no status, even though the backend did
        // answer. Callers can use this to tell it from a refusal.
        QVERIFY(!e.statusCode());
    }

    // The Message style reads the refused reply's body.
    void messageStyle_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("expected");
        // Also selects how the text is compared: refusals must match in full, connection errors
        // only by their start because a detail may follow.
        QTest::addColumn<bool>("withStatus");
        QTest::newRow("message text") << QByteArray(R"({"message":"Médico já está neste plantão."})")
                                      << "Médico já está neste plantão." << true;
        QTest::newRow("empty object") << QByteArray("{}") << "Falha ao mover o médico." << true;
        // A null message counts as a missing one and gives the fallback text. A message of another
        // type, such as the number 5 below, is a decoding error instead.
        QTest::newRow("message null") << QByteArray(R"({"message":null})") << "Falha ao mover o médico." << true;
        // This style has to read the body to find the message, so a body that cannot be read hides
        // the refusal: the error takes the connection form and the status 422 is lost.
        QTest::newRow("empty body") << QByteArray() << "Erro de conexão ao mover médico: resposta inválida do servidor" << false;
        QTest::newRow("not JSON") << QByteArray("Bad Request") << "Erro de conexão ao mover médico: resposta inválida do servidor" << false;
        QTest::newRow("array") << QByteArray(R"(["x"])") << "Erro de conexão ao mover médico: resposta inválida do servidor: " << false;
        QTest::newRow("message a number") << QByteArray(R"({"message":5})")
                                          << "Erro de conexão ao mover médico: resposta inválida do servidor: " << false;
    }
    void messageStyle()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);
        QFETCH(bool, withStatus);
        // 422 is not the accepted 200, so the service goes down the refusal path and the row's
        // reply decides which text comes out.
        backend->on("POST", "/api/escala-medica/schedules/move-doctor", FakeReply::json(422, reply));
        const auto e = awaitFailure<ApiException>(service().moveDoctor("A", 1, 1, "x", 1, 2, "x"));
        if (withStatus) {
            QCOMPARE(e.message(), expected);
            QCOMPARE(e.statusCode(), std::optional<int>(422));
        } else {
            QVERIFY2(e.message().startsWith(expected), qPrintable(e.message()));
            QVERIFY(!e.statusCode());
        }
    }

    void updateHorarioNormalisesTimesOnACopy_data()
    {
        // The keys go out in the order they were put in.
        QTest::addColumn<HorarioBody>("body");
        QTest::addColumn<QByteArray>("sent");
        // Hours and minutes are padded to two digits and seconds are not sent, so 7:05 becomes
        // "07:05".
        QTest::newRow("time of day") << HorarioBody{{"horario_inicio", QTime(7, 5)}, {"horario_fim", QTime(19, 0)}}
                                     << QByteArray(R"({"horario_inicio":"07:05","horario_fim":"19:00"})");
        // Texts are passed on as they are: "7:5" is not padded and "13:00:00" keeps its seconds.
        QTest::newRow("text unchanged") << HorarioBody{{"horario_inicio", "7:5"}, {"horario_fim", "13:00:00"}}
                                        << QByteArray(R"({"horario_inicio":"7:5","horario_fim":"13:00:00"})");
        // A missing end is not added to the body. Midnight is a valid time and must become
        // "00:00", not be mistaken for an unset value.
        QTest::newRow("end absent") << HorarioBody{{"horario_inicio", QTime(0, 0)}, {"dia_semana", 6}}
                                    << QByteArray(R"({"horario_inicio":"00:00","dia_semana":6})");
        // An empty QVariant stays in the body as JSON null, so the key is neither dropped nor
        // turned into a time.
        QTest::newRow("null kept") << HorarioBody{{"horario_fim", QTime(23, 59)}, {"horario_inicio", QVariant()}}
                                   << QByteArray(R"({"horario_fim":"23:59","horario_inicio":null})");
    }
    void updateHorarioNormalisesTimesOnACopy()
    {
        QFETCH(HorarioBody, body);
        QFETCH(QByteArray, sent);
        // Kept for the last check: the conversion must work on a copy, so the caller's body still
        // holds its QTime values after the call.
        const HorarioBody before = body;
        backend->on("PUT", "/api/escala-horarios/9", FakeReply::json(200, kHorario));
        const Horario h = awaitTask(service().updateHorario(9, body));
        // The result is decoded from the reply, not from what was sent, so it has the same start
        // in all rows, even in the one that sends 00:00.
        QCOMPARE(h.horarioInicio, QString("07:05"));
        QCOMPARE(backend->lastRequest().body, sent);
        QCOMPARE(body, before);
    }

    // Values that JSON has no form for fail in the connection form; the
    // creation does not normalise.
    void bodyValuesWithoutJsonForm()
    {
        HorarioBody body = horarioBody();
        // The start in this body is still a QTime, which creation does not convert. The failure is
        // reported under the prefix of the operation and without a status.
        auto e = awaitFailure<ApiException>(service().createHorario(body));
        QVERIFY2(e.message().startsWith("Erro de conexão: BodyEncodingError: "), qPrintable(e.message()));
        QVERIFY(!e.statusCode());

        // Updating would convert the QTime at index 2, so the number now at index 3 is what makes
        // this call fail: the end may not be a plain integer.
        body[3].second = 1300;
        e = awaitFailure<ApiException>(service().updateHorario(9, body));
        QVERIFY2(e.message().startsWith("Erro de conexão: BodyEncodingError: "), qPrintable(e.message()));
        // Both calls must fail while the body is being built, before anything is sent.
        QVERIFY(backend->requests().isEmpty());
    }

    void headersAreReadOutsideTheGuard()
    {
        // Makes reading the stored credentials fail. The error must arrive as a PlainException and
        // not as an ApiException with a connection prefix, which shows that the headers are built
        // before the guarded part begins. One read and one write are tried.
        stores.credentials->failReads = true;
        awaitFailure<PlainException>(service().fetchSchedules());
        awaitFailure<PlainException>(service().deleteShift(1, 1, "x"));
        QVERIFY(backend->requests().isEmpty());
    }

    void withoutTokenOnlyTheContentType()
    {
        // Removes the token that `init` stored. The call is still made and succeeds, just without
        // an authorization header, so a missing token is not an error on the client side.
        stores.credentials->values.clear();
        backend->on("GET", "/api/escala-medica/schedules/today", FakeReply::json(200, "[]"));
        awaitTask(service().fetchTodaySchedules());
        QVERIFY(!backend->lastRequest().headers.contains("authorization"));
    }
};

// The guiless main starts a core application without a window system, which is enough for the
// event loop that the awaited network calls need.
QTEST_GUILESS_MAIN(EscalaMedicaServiceTest)
#include "test_escala_medica_service.moc"
