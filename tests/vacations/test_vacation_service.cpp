// Vacation records and their client: the defaults and required keys of
// VacationEntry, date-only texts as local midnights and zoned texts keeping
// their zone (offsets too), what the client sends (days without a zone,
// observations always a text, the query only with what was given) and a
// list that fails as a whole on one bad entry.

#include "support/client_contract.h"
#include "support/signed_in.h"

#include "models/vacations/vacation_model.h"
#include "utils/errors.h"
#include "services/vacations/vacation_service.h"

#include <QTest>

#include <optional>

namespace {

// Used where the tests below script the backend by hand; the rows in cases() spell their paths out
// in full.
const QString kFerias = QStringLiteral("/api/ferias");

using Contract::discard;

// Every call: accepted, refused (another success status, 403, the bodies
// without a usable message), no connection, a connection dropped.
const QList<Contract::Operation> &cases()
{
    // Built on the first call and handed out by reference, so contract_data and contract work from
    // the same rows. A row gives the call, then the method, path, query, success status, reply and
    // sent body expected of it, then how its failures read. An empty text stands where a call has
    // no query or no body.
    static const QList<Contract::Operation> list = {
        {"fetchVacations", [] { return discard(VacationService().fetchVacations(3, 2025)); }, "GET", "/api/ferias",
         "year=2025&department_id=3", 200, "[]", "",
         Contract::fixed(QStringLiteral("Falha ao carregar solicitações de férias.")),
         Contract::guarded(QStringLiteral("Erro de conexão: "))},
        {"createVacationRequest",
         [] {
             return discard(VacationService().createVacationRequest(4, QDate(2025, 7, 1), QDate(2025, 7, 15),
                                                                    QStringLiteral("Viagem")));
         },
         "POST", "/api/ferias", "", 201, R"({"id":1,"start_date":"2025-07-01","end_date":"2025-07-15"})",
         R"({"user_id":4,"start_date":"2025-07-01T00:00:00.000","end_date":"2025-07-15T00:00:00.000","observations":"Viagem"})",
         Contract::message()},
        {"updateVacationStatus", [] { return VacationService().updateVacationStatus(1, QStringLiteral("aprovada")); },
         "PUT", "/api/ferias/1/status", "", 200, "{}", R"({"status":"aprovada"})", Contract::message()},
        {"updateVacationRequest",
         [] { return VacationService().updateVacationRequest(1, QDate(2025, 8, 1), QDate(2025, 8, 10)); }, "PUT",
         "/api/ferias/1", "", 200, "{}",
         R"({"start_date":"2025-08-01T00:00:00.000","end_date":"2025-08-10T00:00:00.000"})", Contract::message()},
    };
    return list;
}

Json entryJson(const char *extra)
{
    // The fragment is pasted in just before the closing brace, so it must be empty or begin with a
    // comma: `, "observations": ""` becomes a fourth key after end_date. The std::string around
    // the first literal is what lets the + join them, since two char pointers cannot be added.
    Json json = Json::parse(std::string(R"({"id": 4, "start_date": "2025-07-10", "end_date": "2025-07-12")") + extra + "}");
    return json;
}

} // namespace

// QObject has to come first among the bases for moc. SignedInClient has no access word and so is a
// private base, which gives the tests backend and signInClient.
class VacationServiceTest : public QObject, SignedInClient {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { useClinicClock(); }
    // Qt Test runs this before each test function and again before each data row, so every row
    // starts with its own sign-in.
    void init() { QVERIFY(signInClient(QStringLiteral("tok"))); }
    // Runs after each row too, so scripted routes and recorded requests do not carry over into the
    // next one.
    void cleanup() { backend.reset(); }

    void contract_data() { Contract::addRows(cases(), {403}); }
    void contract() { Contract::run(cases(), *backend, QStringLiteral("tok")); }

    void readsEntries_data()
    {
        // The column is a QByteArray, so its values need the explicit type: a bare literal
        // streamed into a row is stored as a QString, as the name and status columns want.
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("hasDepartment");
        QTest::addColumn<bool>("hasObservations");
        QTest::newRow("defaults") << QByteArray() << "Nome não encontrado" << "desconhecido" << false << false;
        // A key present with null must read just like a missing one, hence the same expectations
        // as the row above.
        QTest::newRow("nulls") << QByteArray(R"(, "user_name": null, "status": null, "department_name": null, "observations": null)")
                               << "Nome não encontrado" << "desconhecido" << false << false;
        QTest::newRow("given") << QByteArray(R"(, "user_name": "Bruna", "status": "Solicitada", "department_name": "RH", "observations": "Viagem")")
                               << "Bruna" << "Solicitada" << true << true;
        // The key is there and holds a text, yet an empty one counts as no observations.
        QTest::newRow("empty observations") << QByteArray(R"(, "observations": "")") << "Nome não encontrado"
                                            << "desconhecido" << false << false;
    }
    void readsEntries()
    {
        QFETCH(QByteArray, extra);
        const VacationEntry entry = VacationEntry::fromJson(entryJson(extra.constData()));
        QCOMPARE(entry.id, 4);
        // QTEST compares with the value the current row holds in the named column, so these need
        // no QFETCH.
        QTEST(entry.userName, "userName");
        QTEST(entry.status, "status");
        QTEST(entry.departmentName.has_value(), "hasDepartment");
        QTEST(entry.hasObservations(), "hasObservations");
    }

    void requiredKeys_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no id") << QByteArray(R"({"start_date": "2025-07-10", "end_date": "2025-07-12"})");
        QTest::newRow("no start") << QByteArray(R"({"id": 1, "end_date": "2025-07-12"})");
        QTest::newRow("null end") << QByteArray(R"({"id": 1, "start_date": "2025-07-10", "end_date": null})");
        QTest::newRow("not a date") << QByteArray(R"({"id": 1, "start_date": "10/07/2025", "end_date": "2025-07-12"})");
        // A number written as text is refused, not converted.
        QTest::newRow("id as text") << QByteArray(R"({"id": "1", "start_date": "2025-07-10", "end_date": "2025-07-12"})");
    }
    void requiredKeys()
    {
        QFETCH(QByteArray, json);
        // Every row is well-formed JSON, so the exception expected here comes from fromJson and
        // not from the parser.
        QVERIFY_THROWS_EXCEPTION(DecodingError, VacationEntry::fromJson(Json::parse(json.toStdString())));
    }

    // The day a text gives is the one its own zone gives.
    void datesKeepTheirZone_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<std::optional<int>>("offset");   // seconds east of UTC; none: local time
        QTest::newRow("date only") << "2025-07-10" << QDate(2025, 7, 10) << QTime(0, 0) << std::optional<int>();
        QTest::newRow("no zone") << "2025-07-10T08:30:00.000" << QDate(2025, 7, 10) << QTime(8, 30) << std::optional<int>();
        // An offset of 0 is still an offset: the optional holds a value, so the test checks for
        // UTC and not for local time.
        QTest::newRow("Z") << "2025-07-10T01:00:00.000Z" << QDate(2025, 7, 10) << QTime(1, 0) << std::optional<int>(0);
        // In UTC this is 01:00 on 11 July, so a parser that converted would give the wrong day.
        QTest::newRow("offset") << "2025-07-10T22:00:00-03:00" << QDate(2025, 7, 10) << QTime(22, 0)
                                << std::optional<int>(-3 * 3600);
        // 5.5 hours are 19800 seconds. In UTC this is 19:00 on 9 July, a slip in the other
        // direction.
        QTest::newRow("offset east") << "2025-07-10T00:30:00+05:30" << QDate(2025, 7, 10) << QTime(0, 30)
                                     << std::optional<int>(19800);
    }
    void datesKeepTheirZone()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<int>, offset);
        const std::optional<QDateTime> parsed = VacationDates::parse(text);
        // Leaves the test function when nothing was parsed, so the dereferences below always have
        // a value.
        QVERIFY(parsed);
        QTEST(parsed->date(), "day");
        QTEST(parsed->time(), "time");
        // For local time only the kind is checked, because the offset itself depends on the zone
        // and the date.
        if (!offset)
            QCOMPARE(parsed->timeSpec(), Qt::LocalTime);
        else
            QCOMPARE(parsed->offsetFromUtc(), *offset);
    }

    // Days travel as local midnights without a zone; observations are a
    // text even when none was written.
    void createSendsDaysAndAText()
    {
        backend->on("POST", kFerias,
                    FakeReply::json(201, R"({"id": 9, "user_name": "Bruna", "start_date": "2025-07-10", "end_date": "2025-07-12", "status": "solicitada"})"));
        const VacationEntry created =
            awaitTask(VacationService().createVacationRequest(5, QDate(2025, 7, 10), QDate(2025, 7, 12), QString()));
        QCOMPARE(created.id, 9);
        // Compared byte for byte, so the order of the keys and the lack of spaces count as well.
        // The null QString passed above must arrive as "", neither null nor left out.
        QCOMPARE(backend->lastRequest().body,
                 QByteArray(R"({"user_id":5,"start_date":"2025-07-10T00:00:00.000","end_date":"2025-07-12T00:00:00.000","observations":""})"));
    }

    void updatesSendTheirBodies()
    {
        backend->on("PUT", kFerias + u"/9"_qs, FakeReply::json(200, R"({"message": "ok"})"));
        backend->on("PUT", kFerias + u"/9/status"_qs, FakeReply::json(200, R"({"message": "ok"})"));
        // The range crosses the new year, so each end must carry its own year.
        awaitTask(VacationService().updateVacationRequest(9, QDate(2025, 12, 30), QDate(2026, 1, 2)));
        // Read before the next call is made, since lastRequest then moves on to that one.
        QCOMPARE(backend->lastRequest().body,
                 QByteArray(R"({"start_date":"2025-12-30T00:00:00.000","end_date":"2026-01-02T00:00:00.000"})"));
        awaitTask(VacationService().updateVacationStatus(9, QStringLiteral("aprovada")));
        QCOMPARE(backend->lastRequest().body, QByteArray(R"({"status":"aprovada"})"));
    }

    // Only what is given goes into the query; one unreadable entry fails all.
    void fetchQueriesAndFailsWhole()
    {
        backend->on("GET", kFerias, FakeReply::json(200, R"([{"id": 1, "start_date": "2025-07-10", "end_date": "2025-07-12"}])"));
        QCOMPARE(awaitTask(VacationService().fetchVacations()).size(), 1);
        QVERIFY(backend->lastRequest().query.isEmpty());
        // The department is the first parameter, so asking for a year alone takes an explicit
        // nullopt.
        awaitTask(VacationService().fetchVacations(std::nullopt, 2024));
        QCOMPARE(backend->lastRequest().query.toString(), u"year=2024"_qs);
        awaitTask(VacationService().fetchVacations(5));
        QCOMPARE(backend->lastRequest().query.toString(), u"department_id=5"_qs);
        awaitTask(VacationService().fetchVacations(3, 2024));
        // The year comes first in the query although the department comes first in the call.
        QCOMPARE(backend->lastRequest().query.toString(), u"year=2024&department_id=3"_qs);

        // Scripting the same method and path again replaces the earlier answer. The first entry
        // would decode by itself; the second has no dates, and that must cost the caller the whole
        // list.
        backend->on("GET", kFerias,
                    FakeReply::json(200, R"([{"id": 1, "start_date": "2025-07-10", "end_date": "2025-07-12"}, {"id": 2}])"));
        awaitFailure<DecodingError>(VacationService().fetchVacations());
    }
};

// The test class is declared in this source file, so moc's output has to be included after it for
// the slots to be found and linked.
QTEST_MAIN(VacationServiceTest)
#include "test_vacation_service.moc"
