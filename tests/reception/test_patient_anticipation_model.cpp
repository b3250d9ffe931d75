// The anticipation records: the scheduled day read from ISO or HTTP dates,
// the doctor's weekdays, the classification; and the client's contract.

#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "models/http_date.h"
#include "models/reception/patient_anticipation_model.h"
#include "services/reception/patient_anticipation_service.h"
#include "utils/api_constants.h"

#include <QTest>
#include <QTimeZone>

namespace {

using Contract::discard;

// init signs in with this token and contract hands the same one to the runner, so both must keep
// using this constant.
const QString kToken = QStringLiteral("tok-antecipa");
const QString kPrefix = QStringLiteral("Erro de conexão: ");

// The client is a temporary that ends when the calling lambda returns, so anything returned and
// used later has to work without it.
PatientAnticipationService client() { return PatientAnticipationService(ApiConstants::baseUrl()); }

// One table feeds both contract_data, which makes the rows, and contract, which runs them. It is
// built anew on each call, so it must give the same entries under the same names every time.
QList<Contract::Operation> operations()
{
    // The fetch goes through discard while create and delete are returned as they are, so that the
    // three lambdas fit the one callable type of Operation.
    return {
        {"fetchPatientAnticipations", [] { return discard(client().fetchPatientAnticipations()); }, "GET",
         "/api/patient-anticipations", "", 200, "[]", "",
         Contract::wrappedFixed(kPrefix, QStringLiteral("Falha ao carregar pacientes para antecipação.")),
         Contract::guarded(kPrefix)},
        {"createPatientAnticipation",
         [] {
             // The day has no time of its own, yet the body expected below carries midnight with
             // milliseconds and no zone suffix: 10 March becomes "2025-03-10T00:00:00.000".
             return client().createPatientAnticipation(QDate(2025, 3, 10), 5, QStringLiteral("Ana"),
                                                       QStringLiteral("(21) 9"));
         },
         "POST", "/api/patient-anticipations", "", 201, "{}",
         R"({"nome_completo":"Ana","telefone":"(21) 9","medico_id":5,"data_agendada":"2025-03-10T00:00:00.000"})",
         Contract::wrappedFixed(kPrefix, QStringLiteral("Falha ao adicionar paciente.")), Contract::guarded(kPrefix)},
        {"deletePatientAnticipation", [] { return client().deletePatientAnticipation(12); }, "DELETE",
         "/api/patient-anticipations/12", "", 200, "{}", "",
         Contract::wrappedFixed(kPrefix, QStringLiteral("Falha ao remover paciente da lista.")),
         Contract::guarded(kPrefix)},
    };
}

// "Now" is Monday 10 March 2025, 10:00 local time.
const QDateTime kMonday(QDate(2025, 3, 10), QTime(10, 0));

} // namespace

// QObject has to stay the first base, as moc requires. SignedInClient is a private base and
// supplies the backend and the sign-in that the contract rows run against.
class PatientAnticipationModelTest : public QObject, SignedInClient {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every data row as well as every plain test, so rows share no
    // backend. If the sign-in fails, the row's body is not run.
    void init()
    {
        QVERIFY(signInClient(kToken));
    }
    // The backend is usable from init to here; contract dereferences it in between.
    void cleanup() { backend.reset(); }

    // The scheduled day as read, and the status it gives on that Monday.
    void readsAndClassifies_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QDate>("day");   // invalid: the moment of reading (now)
        QTest::addColumn<AnticipationStatus>("status");
        using S = AnticipationStatus;
        // Monday is the second slot on purpose of the check: reading the first slot alone would
        // find Wednesday and raise no alert. The fragment is spliced into raw JSON, so the text
        // before it ends with a comma and the brace is added after it.
        const QByteArray attendsMonday = R"("medico_horarios":[{"dia_semana":3},{"dia_semana":1}])";
        QTest::newRow("ISO date, doctor attends today") << R"({"data_agendada":"2025-03-11",)" + attendsMonday + "}"
                                                         << QDate(2025, 3, 11) << S::alertaEncaixePossivel;
        // In a zone one hour ahead of UTC this moment is already 00:59 on the 12th. The expected
        // day is still the 11th, and without any slots there is no alert.
        QTest::newRow("ISO Z just before UTC midnight keeps its UTC day")
            << QByteArray(R"({"data_agendada":"2025-03-11T23:59:00Z"})") << QDate(2025, 3, 11) << S::aguardandoDiaConfirmacao;
        // The doctor attends on this Monday, yet the result is expired: a day that is not after
        // today outweighs a matching weekday.
        QTest::newRow("today is expired") << R"({"data_agendada":"2025-03-10T00:00:00.000",)" + attendsMonday + "}"
                                          << QDate(2025, 3, 10) << S::prazoExpirado;
        QTest::newRow("past is expired") << QByteArray(R"({"data_agendada":"2025-03-01"})") << QDate(2025, 3, 1)
                                         << S::prazoExpirado;
        // Three hours behind UTC this is 21:00 on the 10th. Classified by that local day it would
        // be expired, so the alert also shows that the UTC day counts.
        QTest::newRow("RFC 1123") << R"({"data_agendada":"Tue, 11 Mar 2025 00:00:00 GMT",)" + attendsMonday + "}"
                                  << QDate(2025, 3, 11) << S::alertaEncaixePossivel;
        QTest::newRow("RFC 850") << QByteArray(R"({"data_agendada":"Wednesday, 12-Mar-25 08:49:37 GMT"})")
                                 << QDate(2025, 3, 12) << S::aguardandoDiaConfirmacao;
        QTest::newRow("asctime") << QByteArray(R"({"data_agendada":"Thu Mar 13 08:49:37 2025"})") << QDate(2025, 3, 13)
                                 << S::aguardandoDiaConfirmacao;
        // An invalid QDate as the expected day makes the test compare with the clock instead of a
        // fixed date.
        QTest::newRow("empty is now") << QByteArray(R"({"data_agendada":""})") << QDate() << S::prazoExpirado;
        QTest::newRow("garbage is now") << QByteArray(R"({"data_agendada":"amanhã cedo"})") << QDate() << S::prazoExpirado;
        QTest::newRow("absent is now") << QByteArray("{}") << QDate() << S::prazoExpirado;
        QTest::newRow("no slots") << QByteArray(R"({"data_agendada":"2025-03-12","medico_horarios":[]})")
                                  << QDate(2025, 3, 12) << S::aguardandoDiaConfirmacao;
        QTest::newRow("other weekdays only")
            << QByteArray(R"({"data_agendada":"2025-03-12","medico_horarios":[{"dia_semana":2},{"dia_semana":2}]})")
            << QDate(2025, 3, 12) << S::aguardandoDiaConfirmacao;
    }
    void readsAndClassifies()
    {
        QFETCH(QByteArray, json);
        QFETCH(QDate, day);
        QFETCH(AnticipationStatus, status);
        // Taken before the parse, so that a fallback to the current moment must fall between this
        // reading and the one made in the check.
        const QDateTime before = QDateTime::currentDateTime();
        PatientAnticipation patient = PatientAnticipation::fromJson(Json::parse(json.toStdString()));
        if (day.isValid()) {
            // A date without a zone is read as local time and keeps its local day; one with Z or
            // GMT is compared by its UTC day. Converting both to UTC could shift local midnight to
            // the day before.
            const QDateTime &at = patient.dataAgendada;
            QCOMPARE(at.timeSpec() == Qt::LocalTime ? at.date() : at.toUTC().date(), day);
        } else {
            QVERIFY(patient.dataAgendada >= before && patient.dataAgendada <= QDateTime::currentDateTime());
        }
        // A record read now counts as scheduled now: expired whatever day it is.
        const QDateTime now = day.isValid() ? kMonday : QDateTime::currentDateTime();
        patient.classifyStatus(now, true);
        QCOMPARE(patient.status, status);
    }

    void weekdaysOfTheDoctor()
    {
        PatientAnticipation patient = PatientAnticipation::fromJson(Json::parse(
            R"({"data_agendada":"2025-03-20","medico_nome":"Dra. Lia","medico_horarios":[{"dia_semana":3,"horario_inicio":"08:00"},{"dia_semana":1},{"dia_semana":3}]})"));
        QCOMPARE(patient.medico.nome, QString("Dra. Lia"));
        // The slots 3, 1, 3 give {3, 1}: repeats are dropped and the order of first appearance
        // stays, without sorting.
        QCOMPARE(patient.medico.diasSemana, (QList<int>{3, 1}));
        // The day is ahead and the doctor attends on Mondays, so the false flag alone turns the
        // alert into aguardandoVaga.
        patient.classifyStatus(kMonday, false);
        QCOMPARE(patient.status, AnticipationStatus::aguardandoVaga);
        patient.classifyStatus(kMonday.addDays(1), true);   // Tuesday
        QCOMPARE(patient.status, AnticipationStatus::aguardandoDiaConfirmacao);
        QCOMPARE(PatientAnticipation::fromJson(Json::parse("{}")).medico.nome, QString("Desconhecido"));
    }

    // A slot without an integer weekday, or a value of another type, fails.
    void wrongTypesFail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("slots an object") << QByteArray(R"({"medico_horarios":{}})");
        QTest::newRow("weekday a text") << QByteArray(R"({"medico_horarios":[{"dia_semana":"1"}]})");
        QTest::newRow("weekday absent") << QByteArray(R"({"medico_horarios":[{"horario_inicio":"08:00"}]})");
        // A text that is no date falls back to now, but a number in its place is an error.
        QTest::newRow("date a number") << QByteArray(R"({"data_agendada":20250310})");
        QTest::newRow("id a text") << QByteArray(R"({"id":"4"})");
    }
    void wrongTypesFail()
    {
        QFETCH(QByteArray, json);
        // The rows are all well-formed JSON, so the throw comes from fromJson and not from the
        // parser.
        QVERIFY_THROWS_EXCEPTION(DecodingError, PatientAnticipation::fromJson(Json::parse(json.toStdString())));
    }

    void httpDates_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const auto utc = [](int y, int m, int d, int h, int mi, int s) {
            return QDateTime(QDate(y, m, d), QTime(h, mi, s), Qt::UTC);
        };
        QTest::newRow("RFC 1123") << "Sun, 06 Nov 1994 08:49:37 GMT" << utc(1994, 11, 6, 8, 49, 37);
        // With now in 2025, 94 read as 2094 would lie 69 years ahead, so 1994 is expected; 25 in
        // the next row stays 2025.
        QTest::newRow("RFC 850, past century") << "Sunday, 06-Nov-94 08:49:37 GMT" << utc(1994, 11, 6, 8, 49, 37);
        QTest::newRow("RFC 850, this century") << "Monday, 10-Mar-25 00:00:00 GMT" << utc(2025, 3, 10, 0, 0, 0);
        QTest::newRow("asctime, one-digit day") << "Sun Nov  6 08:49:37 1994" << utc(1994, 11, 6, 8, 49, 37);
        QTest::newRow("not a month") << "Sun, 06 Foo 1994 08:49:37 GMT" << QDateTime();
        QTest::newRow("not a weekday") << "Xyz, 06 Nov 1994 08:49:37 GMT" << QDateTime();
        QTest::newRow("30 February") << "Sun, 30 Feb 2025 08:49:37 GMT" << QDateTime();
        QTest::newRow("not GMT") << "Sun, 06 Nov 1994 08:49:37 BRT" << QDateTime();
        // Day names are matched in English even though the application's texts are Portuguese.
        QTest::newRow("Portuguese names") << "Dom, 06 Nov 1994 08:49:37 GMT" << QDateTime();
    }
    void httpDates()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> parsed = HttpDate::parse(text, kMonday);
        // An invalid expected value stands for a text that must give no result at all.
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed)
            QCOMPARE(*parsed, expected);
    }

    // "Now" is taken once: expired records are left out, the rest keep the
    // reply's order; no name is special.
    void classifyKeepsTheWaiting()
    {
        const auto patient = [](int id, const char *name, const char *date) {
            Json json = Json::object();
            json["id"] = id;
            json["nome_completo"] = name;
            json["data_agendada"] = date;
            json["medico_horarios"] = Json::array({Json{{"dia_semana", 1}}});
            return PatientAnticipation::fromJson(json);
        };
        // Record 2 is due on the Monday itself and drops out. Records 1 and 3 stay in that order
        // although 3 has the earlier day, so the result is not sorted by date.
        const QList<PatientAnticipation> waiting = waitingPatients(
            {patient(1, "Teste", "2025-03-12"), patient(2, "B", "2025-03-10"), patient(3, "Paciente Teste", "2025-03-11")},
            kMonday);
        QCOMPARE(waiting.size(), 2);
        QCOMPARE(waiting[0].id, 1);
        QCOMPARE(waiting[1].id, 3);
        for (const PatientAnticipation &p : waiting)
            QCOMPARE(p.status, AnticipationStatus::alertaEncaixePossivel);
    }

    void contract_data() { Contract::addRows(operations(), {500}); }
    void contract() { Contract::run(operations(), *backend, kToken); }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(PatientAnticipationModelTest)
#include "test_patient_anticipation_model.moc"
