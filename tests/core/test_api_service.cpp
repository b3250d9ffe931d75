// ApiService: the fourteen operations' paths, statuses, refusal
// forms, connection forms and the guarded section's log lines.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "services/api_exception.h"
#include "services/api_service.h"
#include "utils/api_constants.h"

#include <QLoggingCategory>

#include <functional>

namespace {

// Signed in before each test and passed to the contract run. The logging test also searches the
// captured lines for it, so the value must be one that no log line would contain by chance.
const QString kToken = QStringLiteral("tok-api-service-123");

using Contract::discard;
using Contract::Failure;

// This client's own refusal: its ApiException with the text and the status.
Contract::Refusal own(const char *text)
{
    // The texts carry accents, as in "Falha ao criar link útil.", so the bytes are decoded as
    // UTF-8 before being compared.
    const QString t = QString::fromUtf8(text);
    // The %1 stays open on purpose: the status belongs to the reply and is not known while the
    // table is being built.
    return Contract::always(Failure::exactly<ApiService::ApiException>(t, Failure::Status::OfReply)
                                .withTextForm(QStringLiteral("ApiException: ") + t + QStringLiteral(" (Status Code: %1)")));
}

// The two list reads: the connection error becomes this client's
// ApiException; every other failure passes.
Failure listReadForm(const Failure &raw)
{
    // Only a ClientException is replaced. Refusals and decoding failures come back as they were,
    // which is what the log tests below see when a 500 or a bad body passes through the same two
    // reads.
    if (!raw.is<ClientException>())
        return raw;
    // Without a reply there is no status, so "null" is written out here instead of the %1 that
    // own() leaves open.
    return Failure::exactly<ApiService::ApiException>(QStringLiteral("Erro de conexão. Verifique sua internet ou a URL da API."))
        .withTextForm(QStringLiteral("ApiException: Erro de conexão. Verifique sua internet ou a URL da API. (Status Code: null)"));
}

// The operation on an instance made with the base address of the moment.
template<typename T>
std::function<QCoro::Task<void>()> on(QCoro::Task<T> (*operation)(const ApiService &))
{
    // The instance is built when the function runs, not when the table is, so it picks up the base
    // address set for the current test. It is a temporary that is gone once the call returns,
    // possibly with the request still running, so an operation must not rely on its ApiService
    // staying alive. The parameter is a plain function pointer, hence the + before each lambda in
    // the table: without that conversion T could not be deduced.
    return [operation] { return discard(operation(ApiService(ApiConstants::baseUrl()))); };
}

// The name differs from the one in kUnitBody, so a result built from the request instead of the
// reply would show up. The null address must come out as an empty optional.
const QByteArray kUnitReply = R"({"id":3,"nome":"Varena Barra","endereco":null})";
const QByteArray kUnitBody = R"({"nome":"Unidade Nova","endereco":"Rua A, 1","horario":"8h às 18h","telefone1":"(21) 1111-2222","telefone2":null})";
const QByteArray kDoctorBody = R"({"nome":"Ana Lima","iniciais":"AL","especialidade_principal":"Pediatria","crm":"CRM 1","horarios":[{"dia_semana":1,"horario_inicio":"08:00","horario_fim":"12:00"}],"unidade_atendimento":"Varena Centro","sub_especialidades":["Neonatologia"],"sexo":"F","colorTheme":"blue"})";

// Makes the argument from the same bytes that the row lists as its request body, so the value
// passed in and the body expected on the wire cannot drift apart.
Json bodyOf(const QByteArray &bytes) { return Json::parse(bytes.toStdString()); }

// The rows that contract_data() and contract() both work from, so the two must see the same list
// in the same order. A row holds the name, the call, the method, path and query, the accepted
// status with its reply, the request body and the refusal form; the two guarded list reads add a
// connection form at the end. The refusal form goes by operation, not by resource: deleteUnidade
// uses own() while its three neighbours use layer(), and deleteMedico uses layer().
const QList<Contract::Operation> &operations()
{
    using Contract::layer;
    // Static, so the list is built on the first call and the returned reference stays valid for
    // the rest of the run.
    static const QList<Contract::Operation> list = {
        {"fetchUnidades", on(+[](const ApiService &s) { return s.fetchUnidades(); }), "GET", "/api/unidades", "", 200,
         "[" + kUnitReply + "]", "", layer("Falha ao carregar unidades."), &listReadForm},
        {"createUnidade", on(+[](const ApiService &s) { return s.createUnidade(bodyOf(kUnitBody)); }), "POST",
         "/api/unidades", "", 201, kUnitReply, kUnitBody, layer("Falha ao criar unidade.")},
        {"updateUnidade", on(+[](const ApiService &s) { return s.updateUnidade(3, bodyOf(kUnitBody)); }), "PUT",
         "/api/unidades/3", "", 200, kUnitReply, kUnitBody, layer("Falha ao atualizar unidade.")},
        {"deleteUnidade", on(+[](const ApiService &s) { return s.deleteUnidade(3); }), "DELETE", "/api/unidades/3", "",
         200, R"({"message":"ok"})", "", own("Falha ao excluir unidade.")},
        {"fetchMedicos", on(+[](const ApiService &s) { return s.fetchMedicos(); }), "GET", "/api/medicos",
         "limit=1000", 200, R"({"medicos":[]})", "", layer("Falha ao comunicar com a API."), &listReadForm},
        {"createMedico", on(+[](const ApiService &s) { return s.createMedico(bodyOf(kDoctorBody)); }), "POST",
         "/api/medicos", "", 201, "{}", kDoctorBody, layer("Falha ao criar médico.")},
        {"updateMedico", on(+[](const ApiService &s) { return s.updateMedico(12, bodyOf(kDoctorBody)); }), "PUT",
         "/api/medicos/12", "", 200, "{}", kDoctorBody, layer("Falha ao atualizar médico.")},
        {"deleteMedico", on(+[](const ApiService &s) { return s.deleteMedico(12); }), "DELETE", "/api/medicos/12", "",
         200, "{}", "", layer("Falha ao excluir médico.")},
        {"fetchManuals", on(+[](const ApiService &s) { return s.fetchManuals(); }), "GET", "/api/manuals", "", 200,
         "[]", "", own("Falha ao carregar manuais.")},
        {"createManual",
         on(+[](const ApiService &s) {
             // Both arguments reappear in the expected body, the second under the key file_url.
             return s.createManual(QStringLiteral("Manual de Boas-Vindas"), QStringLiteral("https://x.com/m.pdf"));
         }),
         "POST", "/api/manuals", "", 201, "{}",
         "{\"title\":\"Manual de Boas-Vindas\",\"file_url\":\"https://x.com/m.pdf\"}", own("Falha ao criar manual.")},
        {"deleteManual", on(+[](const ApiService &s) { return s.deleteManual(5); }), "DELETE", "/api/manuals/5", "",
         200, "{}", "", own("Falha ao excluir manual.")},
        {"fetchUsefulLinks", on(+[](const ApiService &s) { return s.fetchUsefulLinks(); }), "GET",
         "/api/useful-links", "", 200, "[]", "", own("Falha ao carregar links úteis.")},
        {"createUsefulLink",
         on(+[](const ApiService &s) {
             // Here the address goes under the key url, unlike file_url for manuals.
             return s.createUsefulLink(QStringLiteral("CREMERJ"), QStringLiteral("https://www.cremerj.org.br"));
         }),
         "POST", "/api/useful-links", "", 201, "{}", "{\"title\":\"CREMERJ\",\"url\":\"https://www.cremerj.org.br\"}",
         own("Falha ao criar link útil.")},
        {"deleteUsefulLink", on(+[](const ApiService &s) { return s.deleteUsefulLink(9); }), "DELETE",
         "/api/useful-links/9", "", 200, "{}", "", own("Falha ao excluir link útil.")},
    };
    return list;
}

// Debug lines of the category varena.http, captured while an instance lives.
class LogCapture {
public:
    LogCapture()
    {
        // The lines are static and outlive an instance, so those of an earlier capture are dropped
        // before anything new can arrive.
        s_lines.clear();
        s_previousFilter = QLoggingCategory::installFilter(&filter);
        // While this handler is in place, messages of other types or categories are neither kept
        // nor passed on to the previous one.
        s_previousHandler = qInstallMessageHandler(&handler);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(s_previousHandler);
        // Installing a filter runs it over the existing categories again, so handing back the
        // earlier one also undoes the debug level forced on varena.http.
        QLoggingCategory::installFilter(s_previousFilter);
    }
    const QStringList &lines() const { return s_lines; }
    bool contains(const QString &start) const
    {
        // Compares the beginning of a line, so callers can leave out a tail that varies. A text in
        // the middle of a line does not count, and a negated check only rules out lines that start
        // with it.
        return std::any_of(s_lines.cbegin(), s_lines.cend(), [&](const QString &l) { return l.startsWith(start); });
    }

private:
    static void filter(QLoggingCategory *category)
    {
        // Can still be null: installFilter() already runs the new filter over the existing
        // categories before it returns the old one. The earlier filter goes first so that the
        // usual rules apply and the override below has the last word.
        if (s_previousFilter)
            s_previousFilter(category);
        // Both names are C strings, so they are compared by content; == would compare pointers.
        if (qstrcmp(category->categoryName(), "varena.http") == 0)
            category->setEnabled(QtDebugMsg, true);
    }
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtDebugMsg && qstrcmp(context.category, "varena.http") == 0)
            s_lines.append(message);
    }
    // Shared because Qt takes plain function pointers, which carry no instance. Two captures must
    // therefore never overlap: the second would store this class's own filter as the previous one,
    // and the filter would then call itself without end.
    static inline QStringList s_lines;
    static inline QLoggingCategory::CategoryFilter s_previousFilter = nullptr;
    static inline QtMessageHandler s_previousHandler = nullptr;
};

} // namespace

// Each test starts signed in with a backend of its own, registers the replies it needs, then calls
// an operation through service() and checks the result, the recorded request or the log. QObject
// has to stay the first base class, as moc requires.
class ApiServiceTest : public QObject, SignedInClient {
    Q_OBJECT

private:
    // Reads the base address on every call, so a test that moves the address must do so before
    // calling this.
    ApiService service() const { return ApiService(ApiConstants::baseUrl()); }

private Q_SLOTS:
    void init()
    {
        // When this fails, QtTest skips the test function, which is why the tests use backend
        // without checking it.
        QVERIFY(signInClient(kToken));
    }
    void cleanup() { backend.reset(); }

    // Every operation: accepted, refused (another success status, 500, the
    // bodies without a message), no connection, a connection dropped.
    void contract_data() { Contract::addRows(operations(), {500}); }
    void contract() { Contract::run(operations(), *backend, kToken); }

    // ------------------------------------------------------------- results

    void fetchUnidadesKeepsTheReplyOrder()
    {
        // Ids 4 and 1, Tijuca before Centro: sorting by id or by name would swap the two and fail
        // the checks.
        backend->on("GET", "/api/unidades",
                    FakeReply::json(200, R"([{"id":4,"nome":"Varena Tijuca"},{"id":1,"nome":"Varena Centro","telefone1":"(21) 2533-4100"}])"));
        const QList<Unidade> units = awaitTask(service().fetchUnidades());
        QCOMPARE(units.size(), 2);
        QCOMPARE(units[0].id, 4);
        QCOMPARE(units[0].nome, QStringLiteral("Varena Tijuca"));
        QCOMPARE(units[1].telefone1, std::optional<QString>(QStringLiteral("(21) 2533-4100")));
    }

    void fetchMedicosReadsTheArrayUnderMedicos()
    {
        // Only the second doctor has "sexo", and the names are not in alphabetical order, so both
        // the order and the form of address can be checked.
        backend->on("GET", "/api/medicos", FakeReply::json(200, R"({"medicos":[
            {"id":2,"name":"Bruno Reis","initials":"BR","specialty":"Ortopedia","crm":"CRM 2","unit":"Varena Barra","specialties":[]},
            {"id":1,"name":"Ana Lima","initials":"AL","specialty":"Pediatria","crm":"CRM 1","unit":"Varena Centro","specialties":["Neo"],"sexo":"F"}],
            "total_count":2})"));
        const QList<Medico> doctors = awaitTask(service().fetchMedicos());
        QCOMPARE(doctors.size(), 2);
        QCOMPARE(doctors[0].name, QStringLiteral("Bruno Reis"));
        // "sexo":"F" with the name "Ana Lima" gives "Dra. Ana Lima".
        QCOMPARE(doctors[1].formattedName(), QStringLiteral("Dra. Ana Lima"));
        QCOMPARE(backend->lastRequest().query.toString(), QStringLiteral("limit=1000"));
    }

    void createAndUpdateUnidadeGiveTheReplysUnit()
    {
        backend->on("POST", "/api/unidades", FakeReply::json(201, kUnitReply));
        // The PUT reply carries a name that appears in neither the sent body nor the POST reply,
        // so the updated unit can only have come from this reply.
        backend->on("PUT", "/api/unidades/3", FakeReply::json(200, R"({"id":3,"nome":"Varena Barra II"})"));
        const Unidade created = awaitTask(service().createUnidade(bodyOf(kUnitBody)));
        QCOMPARE(created.id, 3);
        QCOMPARE(created.nome, QStringLiteral("Varena Barra"));
        // The body sent had an address but the reply says null, and the reply wins.
        QCOMPARE(created.endereco, std::nullopt);
        const Unidade updated = awaitTask(service().updateUnidade(3, bodyOf(kUnitBody)));
        QCOMPARE(updated.nome, QStringLiteral("Varena Barra II"));
    }

    void listsOfManualsAndLinks()
    {
        // The second manual has nothing but an id; the missing title must not fail the list.
        backend->on("GET", "/api/manuals",
                    FakeReply::json(200, "[{\"id\":2,\"title\":\"B\",\"file_url\":\"/uploads/manuais/b.pdf\"},{\"id\":1}]"));
        backend->on("GET", "/api/useful-links", FakeReply::json(200, "[{\"id\":7,\"title\":\"CREMERJ\",\"url\":\"https://c\"}]"));
        const QList<Manual> manuals = awaitTask(service().fetchManuals());
        QCOMPARE(manuals.size(), 2);
        // The relative path is kept as received, not joined to the base address.
        QCOMPARE(manuals[0].fileUrl, QStringLiteral("/uploads/manuais/b.pdf"));
        QCOMPARE(manuals[1].title, QString());
        const QList<UsefulLink> links = awaitTask(service().fetchUsefulLinks());
        QCOMPARE(links.size(), 1);
        QCOMPARE(links[0].url, QStringLiteral("https://c"));
    }

    // ------------------------------------------------- decoding failures pass

    void decodingFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        // True when the body is not JSON at all, which gives a FormatException. False when it
        // parses but has the wrong shape, which gives a DecodingError.
        QTest::addColumn<bool>("formatError");
        QTest::newRow("medicos: no key medicos") << "/api/medicos" << QByteArray(R"({"total_count":0})") << false;
        QTest::newRow("medicos: not an object") << "/api/medicos" << QByteArray("[]") << false;
        QTest::newRow("medicos: one bad element")
            << "/api/medicos" << QByteArray(R"({"medicos":[{"id":"1"}]})") << false;
        QTest::newRow("unidades: not a list") << "/api/unidades" << QByteArray(R"({"unidades":[]})") << false;
        // The first element is fine and the second is not: the read fails as a whole instead of
        // returning a list of one.
        QTest::newRow("unidades: id as text") << "/api/unidades" << QByteArray(R"([{"id":1},{"id":"2"}])") << false;
        QTest::newRow("unidades: not json") << "/api/unidades" << QByteArray("<html>") << true;
        QTest::newRow("manuals: element not an object") << "/api/manuals" << QByteArray("[1]") << false;
        QTest::newRow("links: id missing") << "/api/useful-links" << QByteArray(R"([{"title":"x"}])") << false;
    }
    void decodingFailures()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(bool, formatError);
        backend->on("GET", path, FakeReply::json(200, body));
        // Picks the operation by path, with the useful links as the fallback, so a row for a new
        // path needs a branch here. The request starts when the lambda is called, after the reply
        // has been registered.
        auto start = [&]() -> QCoro::Task<void> {
            if (path == QLatin1String("/api/medicos"))
                return discard(service().fetchMedicos());
            if (path == QLatin1String("/api/unidades"))
                return discard(service().fetchUnidades());
            if (path == QLatin1String("/api/manuals"))
                return discard(service().fetchManuals());
            return discard(service().fetchUsefulLinks());
        };
        // Not re-worded: neither the guarded reads nor the others wrap them.
        if (formatError)
            awaitFailure<FormatException>(start());
        else
            awaitFailure<DecodingError>(start());
    }

    // ------------------------------------------------------ the log lines

    void guardedSectionLogsConnectionErrors()
    {
        LogCapture log;
        // Must come before service() is called, since the address is read there.
        ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        awaitFailure<ApiService::ApiException>(service().fetchUnidades());
        awaitFailure<ApiService::ApiException>(service().fetchMedicos());
        // The log keeps the underlying network error, while the caller gets the re-worded
        // ApiException.
        QVERIFY2(log.contains(QStringLiteral("ClientException em fetchUnidades: Connection refused")),
                 qPrintable(log.lines().join('\n')));
        QVERIFY(log.contains(QStringLiteral("ClientException em fetchMedicos: Connection refused")));
        // A connection error is logged under its own wording and not a second time as an
        // unexpected one.
        QVERIFY(!log.contains(QStringLiteral("Erro inesperado")));
    }

    void guardedSectionLogsOtherFailuresAndPassesThem()
    {
        LogCapture log;
        backend->on("GET", "/api/unidades", FakeReply::json(500, R"({"message":"banco fora do ar"})"));
        // Accepted with 200, yet the single doctor has only an id, so this failure comes from
        // decoding and not from a refusal.
        backend->on("GET", "/api/medicos", FakeReply::json(200, R"({"medicos":[{"id":1}]})"));

        const auto refused = awaitFailure<ApiException>(service().fetchUnidades());
        // The operation's text, then " Resposta: ", then the message from the reply body. The log
        // line checked below starts with the status instead: "Erro 500: ".
        QCOMPARE(refused.message(), QStringLiteral("Falha ao carregar unidades. Resposta: banco fora do ar"));
        QCOMPARE(refused.statusCode(), std::optional<int>(500));
        QVERIFY2(log.contains(QStringLiteral("Erro inesperado em fetchUnidades: Erro 500: Falha ao carregar unidades.")),
                 qPrintable(log.lines().join('\n')));

        awaitFailure<DecodingError>(service().fetchMedicos());
        QVERIFY(log.contains(QStringLiteral("Erro inesperado em fetchMedicos: resposta inválida do servidor: ")));

        // Request logging is switched on here, so this guards against the token reaching the log.
        for (const QString &line : log.lines())
            QVERIFY2(!line.contains(kToken), qPrintable(line));
    }

    void unguardedOperationsLogNothingOfTheirOwn()
    {
        LogCapture log;
        // A body that is not JSON: the refusal still has its fixed text and takes just the status,
        // 409, from the reply.
        backend->on("DELETE", "/api/unidades/3", FakeReply::raw(409, "não é JSON", "text/plain"));
        const auto e = awaitFailure<ApiService::ApiException>(service().deleteUnidade(3));
        QCOMPARE(e.message(), QStringLiteral("Falha ao excluir unidade."));
        QCOMPARE(e.statusCode(), std::optional<int>(409));
        QVERIFY(!log.contains(QStringLiteral("Erro inesperado")));
        QVERIFY(!log.contains(QStringLiteral("ClientException em")));
    }

    // --------------------------------------------------------- addressing

    void withoutATokenNoAuthorizationIsSent()
    {
        // init() has already signed in, so this shows that the token is looked up again for the
        // request.
        stores.credentials->values.clear();
        backend->on("GET", "/api/manuals", FakeReply::json(200, "[]"));
        awaitTask(service().fetchManuals());
        QVERIFY(!backend->lastRequest().headers.contains("authorization"));
    }

    void usesTheAddressGivenAtCreation()
    {
        // Made before the address moves to a closed port. If the instance read the address at
        // request time, the fetch below would fail. The variable hides the helper own() inside
        // this test.
        const ApiService own(backend->baseUrl());
        ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        backend->on("GET", "/api/useful-links", FakeReply::json(200, "[]"));
        awaitTask(own.fetchUsefulLinks());
        QCOMPARE(backend->requests().size(), 1);
        QCOMPARE(own.baseUrl(), backend->baseUrl());
    }

    void anInstanceMayGoWhileItsRequestRuns()
    {
        backend->on("GET", "/api/unidades", FakeReply::json(200, R"([{"id":1}])"));
        backend->on("DELETE", "/api/manuals/4", FakeReply::json(500, "{}"));
        auto owner = std::make_unique<ApiService>(ApiConstants::baseUrl());
        auto read = owner->fetchUnidades();
        auto removal = owner->deleteManual(4);
        // Both tasks have been started and neither awaited, so one success and one refusal have to
        // finish without their instance.
        owner.reset();
        QCOMPARE(awaitTask(std::move(read)).size(), 1);
        const auto e = awaitFailure<ApiService::ApiException>(std::move(removal));
        QCOMPARE(e.message(), QStringLiteral("Falha ao excluir manual."));
    }

    void sideBySideReads()
    {
        backend->on("GET", "/api/unidades", FakeReply::json(200, R"([{"id":1}])"));
        backend->on("GET", "/api/medicos", FakeReply::json(200, R"({"medicos":[]})"));
        const ApiService s = service();
        auto units = s.fetchUnidades();
        auto doctors = s.fetchMedicos();
        // Awaited in the opposite order to the start, so neither read may depend on the other
        // being collected first.
        QCOMPARE(awaitTask(std::move(doctors)).size(), 0);
        QCOMPARE(awaitTask(std::move(units)).size(), 1);
    }
};

// Gives the tests an event loop without a GUI. The .moc include after it is needed because a
// Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(ApiServiceTest)
#include "test_api_service.moc"
