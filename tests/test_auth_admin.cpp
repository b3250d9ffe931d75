// The administration calls of AuthService: request shapes, accepted statuses,
// refusal forms, connection forms and what the results hold.

#include "support/await_task.h"
#include "support/fake_backend.h"
#include "support/test_env.h"

#include "services/api_exception.h"
#include "services/auth_service.h"
#include "utils/api_constants.h"

#include <functional>
#include <vector>

namespace {

// init stores this as the credential, and accepted() expects it back in the authorization header
// after "Bearer ".
const QString kToken = QStringLiteral("tok-admin-1");

// Drops the result type so that calls returning different values all fit OpCase::start. The task
// is taken by value, which keeps it in the coroutine's frame while it is suspended. An exception
// from the awaited task passes through, so awaitFailure still sees the original type.
template<typename T>
QCoro::Task<void> discard(QCoro::Task<T> task)
{
    co_await std::move(task);
}

// How a refused status fails.
enum class Form {
    Fixed,           // the operation's text, guarded
    Message,         // the reply's `message`, unguarded
    MessageOrText,   // the reply's `message` or the operation's text, guarded
};

// The rows in cases() fill this struct by position, so a field added or moved here has to be added
// or moved in each row.
struct OpCase {
    const char *name;
    // A function rather than a task, because several tests start the same operation again and each
    // start needs a fresh request.
    std::function<QCoro::Task<void>()> start;
    QByteArray method;
    QString path;
    QString query;          // as received, decoded
    int accepted;
    QByteArray replyBody;   // a valid reply for the accepted status
    QByteArray sentBody;    // exactly, empty for none
    Form form;
    // Empty in the Form::Message rows, which have no text of their own; the tests read it for the
    // other two forms.
    QString text;           // fixed text or fallback
};

// A guarded operation turns connection and decoding errors into an ApiException that starts with
// "Erro de conexão: " and has no status code. An unguarded one lets ClientException,
// FormatException or DecodingError reach the caller.
bool guarded(Form form) { return form != Form::Message; }

// The total of 31 differs from the single user listed, since it counts beyond the page.
const QByteArray kUserPage = R"({"users":[{"id":4,"nome":"Bia","cargo":"gerente"}],"total_count":31})";
// One id and name pair serves as the reply for roles, departments and functions alike; getRoles
// gets it wrapped in a list.
const QByteArray kEntry = R"({"id":2,"nome":"Recepção"})";

// Tests refer to a row by its index and keep references into the list, which is static and not
// changed after it is built. Watch the argument order: getAllUsers(15, 2) takes the limit first
// yet sends page=2&limit=15, and getFerias(3, 2025) takes the department first yet sends the year
// first. The numbers differ within each call, so a swap would show in the query.
const std::vector<OpCase> &cases()
{
    static const std::vector<OpCase> list = {
        {"getAllUsers", [] { return discard(AuthService::getAllUsers(15, 2)); }, "GET", "/api/users", "page=2&limit=15",
         200, kUserPage, "", Form::Fixed, "Falha ao carregar usuários."},
        {"updateUserStatus", [] { return AuthService::updateUserStatus(4, false); }, "PUT", "/api/users/4/status", "",
         200, R"({"message":"ok"})", R"({"is_active":false})", Form::Fixed, "Falha ao atualizar o status do usuário."},
        {"updateUserRole", [] { return AuthService::updateUserRole(4, UserRole::coordenador); }, "PUT",
         "/api/users/4/role", "", 200, "{}", R"({"cargo":"coordenador"})", Form::Fixed,
         "Falha ao atualizar o cargo do usuário."},
        {"updateUserFunction", [] { return AuthService::updateUserFunction(4, 9); }, "PUT", "/api/users/4/funcao", "",
         200, "{}", R"({"funcao_id":9})", Form::Fixed, "Falha ao atualizar a função do usuário."},
        {"adminResetPassword", [] { return discard(AuthService::adminResetPassword(4)); }, "POST",
         "/api/users/4/reset-password", "", 200, R"({"temporary_password":"Xk7pQ2mN9a"})", "", Form::MessageOrText,
         "Falha ao redefinir a senha."},
        {"getRoles", [] { return discard(AuthService::getRoles()); }, "GET", "/api/roles", "", 200, "[" + kEntry + "]",
         "", Form::Fixed, "Falha ao carregar cargos."},
        {"createRole", [] { return discard(AuthService::createRole(QStringLiteral("Supervisão"))); }, "POST",
         "/api/roles", "", 201, kEntry, R"({"nome":"Supervisão"})", Form::Message, ""},
        {"updateRole", [] { return discard(AuthService::updateRole(2, QStringLiteral("Supervisão"))); }, "PUT",
         "/api/roles/2", "", 200, kEntry, R"({"nome":"Supervisão"})", Form::Message, ""},
        {"deleteRole", [] { return AuthService::deleteRole(2); }, "DELETE", "/api/roles/2", "", 200, "{}", "",
         Form::Message, ""},
        {"getDepartamentos", [] { return discard(AuthService::getDepartamentos()); }, "GET", "/api/departamentos", "",
         200, "[]", "", Form::Fixed, "Falha ao carregar departamentos."},
        {"createDepartamento", [] { return discard(AuthService::createDepartamento(QStringLiteral("Financeiro"))); },
         "POST", "/api/departamentos", "", 201, kEntry, R"({"nome":"Financeiro"})", Form::Message, ""},
        {"updateDepartamento",
         [] { return discard(AuthService::updateDepartamento(3, QStringLiteral("Financeiro"))); }, "PUT",
         "/api/departamentos/3", "", 200, kEntry, R"({"nome":"Financeiro"})", Form::Message, ""},
        {"deleteDepartamento", [] { return AuthService::deleteDepartamento(3); }, "DELETE", "/api/departamentos/3", "",
         200, "{}", "", Form::Message, ""},
        {"getFuncoes", [] { return discard(AuthService::getFuncoes(3)); }, "GET", "/api/funcoes", "departamento_id=3",
         200, "[]", "", Form::Fixed, "Falha ao carregar funções."},
        {"createFuncao", [] { return discard(AuthService::createFuncao(QStringLiteral("Caixa"), 3)); }, "POST",
         "/api/funcoes", "", 201, kEntry, R"({"nome":"Caixa","departamento_id":3})", Form::Message, ""},
        {"updateFuncao", [] { return discard(AuthService::updateFuncao(8, QStringLiteral("Caixa"))); }, "PUT",
         "/api/funcoes/8", "", 200, kEntry, R"({"nome":"Caixa"})", Form::Message, ""},
        {"deleteFuncao", [] { return AuthService::deleteFuncao(8); }, "DELETE", "/api/funcoes/8", "", 200, "{}", "",
         Form::Message, ""},
        {"getFerias", [] { return discard(AuthService::getFerias(3, 2025)); }, "GET", "/api/ferias",
         "year=2025&department_id=3", 200, "[]", "", Form::Fixed, "Falha ao carregar solicitações de férias."},
        {"createFeriasRequest",
         [] {
             // The dates are expected in the body exactly as given, and the absent observations as
             // an explicit null.
             return discard(AuthService::createFeriasRequest(4, QStringLiteral("2025-07-01T00:00:00.000"),
                                                             QStringLiteral("2025-07-15T00:00:00.000"), std::nullopt));
         },
         "POST", "/api/ferias", "", 201, R"({"id":1})",
         R"({"user_id":4,"start_date":"2025-07-01T00:00:00.000","end_date":"2025-07-15T00:00:00.000","observations":null})",
         Form::Message, ""},
        {"updateFeriasStatus", [] { return AuthService::updateFeriasStatus(1, QStringLiteral("aprovada")); }, "PUT",
         "/api/ferias/1/status", "", 200, "{}", R"({"status":"aprovada"})", Form::Message, ""},
        {"updateFeriasRequest",
         [] {
             // A changed request sends the two dates alone, without the user or the observations
             // that creation sends.
             return AuthService::updateFeriasRequest(1, QStringLiteral("2025-08-01"), QStringLiteral("2025-08-10"));
         },
         "PUT", "/api/ferias/1", "", 200, "{}", R"({"start_date":"2025-08-01","end_date":"2025-08-10"})",
         Form::Message, ""},
    };
    return list;
}

// Replaces the shared base URL with a loopback port where nothing listens, so the connection is
// refused even though the test's backend is running. It has to be called before the operation
// starts.
void pointAtNothing() { ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())); }

} // namespace

// The AuthService calls are static, so a test steers them through their surroundings: the
// installed stores supply the token and the fake backend supplies the replies. Most tests take a
// row index, look up the OpCase, register a reply for its method and path, and then start it.
class AuthAdminTest : public QObject {
    Q_OBJECT

private:
    TestStores stores{};
    std::unique_ptr<FakeBackend> backend;

    // The column holds an index because an OpCase, with its std::function, is no ready column
    // type. The cast to int matters: Qt Test checks each value against the declared type of its
    // column.
    static void addCaseRows()
    {
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < cases().size(); ++i)
            QTest::newRow(cases()[i].name) << int(i);
    }

private Q_SLOTS:
    void init()
    {
        // The stores come first, because the token must go into the newly installed credentials
        // and not into those of the previous row.
        stores = TestStores::install();
        stores.credentials->values.insert(QStringLiteral("jwt_token"), kToken);
        backend = std::make_unique<FakeBackend>();
        QVERIFY(backend->start());
    }
    // Ends the backend after each row, so its routes and recorded requests do not reach the next
    // one.
    void cleanup() { backend.reset(); }

    void accepted_data() { addCaseRows(); }
    void accepted()
    {
        QFETCH(int, index);
        const OpCase &c = cases()[index];
        // The reply is tied to the expected method and path and has to be registered before the
        // call starts.
        backend->on(c.method, c.path, FakeReply::json(c.accepted, c.replyBody));
        // The returned value is dropped here; results() looks at what the calls give back.
        awaitTask(c.start());

        // Exactly one request may go out, which rules out a preliminary call or a repeat.
        QCOMPARE(backend->requests().size(), 1);
        const RecordedRequest &r = backend->lastRequest();
        QCOMPARE(r.method, c.method);
        QCOMPARE(r.path, c.path);
        // Compared in decoded form, matching how OpCase::query is written. The order of the
        // parameters counts.
        QCOMPARE(r.query.toString(QUrl::FullyDecoded), c.query);
        QCOMPARE(r.header("authorization"), ("Bearer " + kToken).toUtf8());
        // The comparison is byte for byte, so the order of the JSON keys and the absence of spaces
        // are part of what is checked.
        QCOMPARE(r.body, c.sentBody);
    }

    // A refused status with a `message`: the fixed text or the message, with
    // the status. Another 2xx than the accepted one is refused too.
    void refusedWithMessage_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("status");
        for (size_t i = 0; i < cases().size(); ++i) {
            const OpCase &c = cases()[i];
            // Picks a success status the operation does not accept: 201 for those that accept 200,
            // and 200 for the creations that accept 201.
            const int other = c.accepted == 200 ? 201 : 200;
            QTest::addRow("%s %d", c.name, other) << int(i) << other;
            QTest::addRow("%s 403", c.name) << int(i) << 403;
        }
    }
    void refusedWithMessage()
    {
        QFETCH(int, index);
        QFETCH(int, status);
        const OpCase &c = cases()[index];
        backend->on(c.method, c.path, FakeReply::json(status, R"({"message":"Acesso negado."})"));
        const auto e = awaitFailure<ApiException>(c.start());
        // For a 403, getRoles reports its own "Falha ao carregar cargos." while createRole passes
        // on "Acesso negado."; adminResetPassword also prefers the reply's message to its own
        // text. The status is kept in all three forms.
        QCOMPARE(e.message(), c.form == Form::Fixed ? c.text : u"Acesso negado."_qs);
        QCOMPARE(e.statusCode(), std::optional<int>(status));
    }

    // A refused reply without a text `message`, or not JSON at all.
    void refusedWithoutMessage_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("json");
        // Separates {"message":7} from {}: both are valid JSON, but for MessageOrText a missing
        // message leads to the fallback text and a mistyped one to an error.
        QTest::addColumn<bool>("messageMistyped");
        for (size_t i = 0; i < cases().size(); ++i) {
            QTest::addRow("%s {}", cases()[i].name) << int(i) << QByteArray("{}") << true << false;
            QTest::addRow("%s number", cases()[i].name) << int(i) << QByteArray(R"({"message":7})") << true << true;
            QTest::addRow("%s not JSON", cases()[i].name) << int(i) << QByteArray("<html>erro</html>") << false
                                                          << false;
        }
    }
    void refusedWithoutMessage()
    {
        QFETCH(int, index);
        QFETCH(QByteArray, body);
        QFETCH(bool, json);
        QFETCH(bool, messageMistyped);
        const OpCase &c = cases()[index];
        // All bodies go out as text/html, even the JSON ones. The {} row must still give
        // adminResetPassword its fallback text, so the content type does not decide whether the
        // body is parsed.
        backend->on(c.method, c.path, FakeReply::raw(404, body, "text/html"));
        switch (c.form) {
        case Form::Fixed: {
            // The body is not read.
            const auto e = awaitFailure<ApiException>(c.start());
            QCOMPARE(e.message(), c.text);
            QCOMPARE(e.statusCode(), std::optional<int>(404));
            break;
        }
        case Form::MessageOrText: {
            const auto e = awaitFailure<ApiException>(c.start());
            // Reading the message fails here, and the guard rewords that failure as a connection
            // error. The 404 is lost on the way, hence the empty status code.
            if (!json || messageMistyped) {
                QVERIFY2(e.message().startsWith(u"Erro de conexão: "_qs), qPrintable(e.message()));
                QCOMPARE(e.statusCode(), std::nullopt);
            } else {
                // With {} the body parses and merely lacks a message, so the operation's own text
                // is used and the 404 survives.
                QCOMPARE(e.message(), c.text);
                QCOMPARE(e.statusCode(), std::optional<int>(404));
            }
            break;
        }
        case Form::Message:
            // There is no fallback text in this form. A body that is not JSON fails in the parser,
            // while {} and {"message":7} both parse and then fail on reading the message.
            if (!json)
                awaitFailure<FormatException>(c.start());
            else
                awaitFailure<DecodingError>(c.start());
            break;
        }
    }

    void noConnection_data() { addCaseRows(); }
    void noConnection()
    {
        QFETCH(int, index);
        const OpCase &c = cases()[index];
        // Comes after init has started the backend, so the call is turned away from a server that
        // would otherwise be reachable.
        pointAtNothing();
        if (guarded(c.form)) {
            const auto e = awaitFailure<ApiException>(c.start());
            // The reworded message keeps the name of the original exception after the prefix. No
            // reply arrived, so there is no status to report.
            QVERIFY2(e.message().startsWith(u"Erro de conexão: ClientException: "_qs), qPrintable(e.message()));
            QCOMPARE(e.statusCode(), std::nullopt);
        } else {
            awaitFailure<ClientException>(c.start());
        }
    }

    // Accepted replies of the wrong shape: the guarded reads re-word them.
    void unreadableAcceptedReply_data()
    {
        // Rows name an operation from cases(), which supplies the method, path and call; a name
        // that is not in that list fails the lookup check.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        // One entry that is not an object spoils the whole list. In the next row the list sits
        // inside an object, and it is not unwrapped.
        QTest::newRow("roles holding a number") << "getRoles" << QByteArray(R"([{"id":1,"nome":"A"},3])");
        QTest::newRow("departments not a list") << "getDepartamentos" << QByteArray(R"({"departamentos":[]})");
        QTest::newRow("users not JSON") << "getAllUsers" << QByteArray("ok");
        QTest::newRow("reset without the password") << "adminResetPassword" << QByteArray(R"({"message":"ok"})");
    }
    void unreadableAcceptedReply()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        // The name is a C string; wrapping it in QLatin1String compares the characters with the
        // QString.
        const auto it = std::find_if(cases().begin(), cases().end(),
                                     [&](const OpCase &c) { return operation == QLatin1String(c.name); });
        QVERIFY(it != cases().end());
        // 200 is the accepted status of the four operations named in the rows, so the failure
        // comes from reading the body. The error still carries no status code, although a 200 was
        // received.
        backend->on(it->method, it->path, FakeReply::json(200, body));
        const auto e = awaitFailure<ApiException>(it->start());
        QVERIFY2(e.message().startsWith(u"Erro de conexão: "_qs), qPrintable(e.message()));
        QCOMPARE(e.statusCode(), std::nullopt);
    }

    void results()
    {
        // The second argument is left out and the request asks for page 1. With no total_count in
        // the reply the total is 0, even though two users were read.
        backend->on("GET", "/api/users", FakeReply::json(200, R"({"users":[{"id":4,"nome":"Bia"},{"id":5,"nome":"Caio"}]})"));
        const auto page = awaitTask(AuthService::getAllUsers(1000));
        QCOMPARE(backend->lastRequest().query.toString(), u"page=1&limit=1000"_qs);
        QCOMPARE(page.items.size(), 2);
        QCOMPARE(page.items.at(1).nome, u"Caio"_qs);
        QCOMPARE(page.totalCount, 0);   // no total_count

        // The ids run 9, 1 and nome stands before id, so sorting the list or the keys would change
        // the result. The unknown key extra has to survive as well.
        backend->on("GET", "/api/departamentos",
                    FakeReply::json(200, R"([{"nome":"Zeladoria","id":9,"extra":[1]},{"id":1,"nome":"Atendimento"}])"));
        const QList<Json> departments = awaitTask(AuthService::getDepartamentos());
        QCOMPARE(departments.size(), 2);
        // Passed on as sent: order of the list and of the keys.
        QCOMPARE(QString::fromStdString(departments.at(0).dump()), u"{\"nome\":\"Zeladoria\",\"id\":9,\"extra\":[1]}"_qs);
        QCOMPARE(departments.at(1).at("id").get<int>(), 1);

        backend->on("POST", "/api/users/4/reset-password",
                    FakeReply::json(200, R"({"message":"Senha redefinida com sucesso!","temporary_password":"Xk7pQ2mN9a"})"));
        // The reply holds a message too, but the call returns the temporary password alone.
        QCOMPARE(awaitTask(AuthService::adminResetPassword(4)), u"Xk7pQ2mN9a"_qs);

        backend->on("POST", "/api/roles", FakeReply::json(201, R"({"id":12,"nome":"Supervisão"})"));
        const Json role = awaitTask(AuthService::createRole(QStringLiteral("Supervisão")));
        QCOMPARE(role.at("id").get<int>(), 12);

        backend->on("POST", "/api/ferias", FakeReply::json(201, R"({"id":3,"status":"solicitada"})"));
        // Complements the row in cases() that sends null observations. The dates "a" and "b" go
        // through unchanged, so their form is not checked before sending.
        awaitTask(AuthService::createFeriasRequest(4, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("Viagem")));
        QCOMPARE(backend->lastRequest().body,
                 QByteArray(R"({"user_id":4,"start_date":"a","end_date":"b","observations":"Viagem"})"));
    }

    void vacationQuery_data()
    {
        // An int column cannot be empty, so -1 marks a missing filter and is turned into
        // std::nullopt for the call. A missing filter leaves its parameter out, and with neither
        // given the query is empty.
        QTest::addColumn<int>("department");   // -1: not given
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("query");
        QTest::newRow("none") << -1 << -1 << "";
        QTest::newRow("year only") << -1 << 2024 << "year=2024";
        QTest::newRow("department only") << 5 << -1 << "department_id=5";
        QTest::newRow("both, year first") << 5 << 2024 << "year=2024&department_id=5";
    }
    void vacationQuery()
    {
        QFETCH(int, department);
        QFETCH(int, year);
        QFETCH(QString, query);
        backend->on("GET", "/api/ferias", FakeReply::json(200, "[]"));
        // The department is the first argument, yet the query puts the year first: 5 and 2024 give
        // year=2024&department_id=5.
        awaitTask(AuthService::getFerias(department < 0 ? std::nullopt : std::optional<int>(department),
                                         year < 0 ? std::nullopt : std::optional<int>(year)));
        QCOMPARE(backend->lastRequest().query.toString(), query);
    }
};

// Supplies an event loop without a GUI for the awaited calls; the moc output of the class above is
// included right after it.
QTEST_GUILESS_MAIN(AuthAdminTest)
#include "test_auth_admin.moc"
