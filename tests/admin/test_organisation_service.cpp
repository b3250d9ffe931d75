// The organisation client: request shapes, accepted statuses,
// refusal forms, connection forms and what the results hold.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "services/api_exception.h"
#include "services/admin/organisation_service.h"
#include "utils/api_constants.h"


namespace {

// Checks the organisation client against a fake backend. One table describes each operation: how
// to start it, the request it must send, the reply it accepts and the failures it reports. The
// contract test goes through that table, and the unreadable-reply test looks its operations up
// there by name, while a last test reads the returned values themselves. init() signs in before
// each run and cleanup() drops the backend after it, so replies registered for one data row do not
// reach the next. A reply has to be registered before the call it answers is awaited.
const QString kToken = QStringLiteral("tok-admin-1");

using Contract::discard;

// The guarded calls: the operation's text with the status; any other failure
// in the connection form.
Contract::Refusal fixedText(const char *text) { return Contract::fixed(QString::fromUtf8(text)); }
const Contract::Connection kGuarded = Contract::guarded(QStringLiteral("Erro de conexão: "));

// One user listed against a total of 31, as on one page of a longer list. The rows that use it
// discard the result, so there only its acceptance counts.
const QByteArray kUserPage = R"({"users":[{"id":4,"nome":"Bia","cargo":"gerente"}],"total_count":31})";
// Answers the creations and updates of roles, departments and functions alike. Its id and name
// need not match the request, since those rows discard the result.
const QByteArray kEntry = R"({"id":2,"nome":"Recepção"})";

// The list must be static and returned by reference: the lookup further down takes begin() from
// one call and end() from another, and two separate copies would give iterators of different
// containers. It is built on the first call, when the constants above already hold their values.
const QList<Contract::Operation> &cases()
{
    using Contract::message;
    using Contract::messageOr;
    // A row holds name, starter, method, path, query, accepted status, reply, body sent, refusal
    // form and connection form. The limit comes before the page in the call, so getAllUsers(15, 2)
    // must give page=2&limit=15; the space in a search becomes "+". Creations are accepted with
    // 201, everything else with 200, the password reset included although it is a POST. The writes
    // on roles, departments and functions end at message() and leave the connection form at its
    // default.
    static const QList<Contract::Operation> list = {
        {"getAllUsers", [] { return discard(OrganisationService::getAllUsers(15, 2)); }, "GET", "/api/users", "page=2&limit=15",
         200, kUserPage, "", fixedText("Falha ao carregar usuários."), kGuarded},
        {"getAllUsers searching", [] { return discard(OrganisationService::getAllUsers(15, 1, QStringLiteral("Ana Reis"))); },
         "GET", "/api/users", "page=1&limit=15&search=Ana+Reis", 200, kUserPage, "",
         fixedText("Falha ao carregar usuários."), kGuarded},
        {"updateUserStatus", [] { return OrganisationService::updateUserStatus(4, false); }, "PUT", "/api/users/4/status", "",
         200, R"({"message":"ok"})", R"({"is_active":false})", fixedText("Falha ao atualizar o status do usuário."), kGuarded},
        {"updateUserRole", [] { return OrganisationService::updateUserRole(4, UserRole::coordenador); }, "PUT",
         "/api/users/4/role", "", 200, "{}", R"({"cargo":"coordenador"})", fixedText("Falha ao atualizar o cargo do usuário."), kGuarded},
        {"updateUserFunction", [] { return OrganisationService::updateUserFunction(4, 9); }, "PUT", "/api/users/4/funcao", "",
         200, "{}", R"({"funcao_id":9})", fixedText("Falha ao atualizar a função do usuário."), kGuarded},
        {"adminResetPassword", [] { return discard(OrganisationService::adminResetPassword(4)); }, "POST",
         "/api/users/4/reset-password", "", 200, R"({"temporary_password":"Xk7pQ2mN9a"})", "", messageOr("Falha ao redefinir a senha."), kGuarded},
        {"getRoles", [] { return discard(OrganisationService::getRoles()); }, "GET", "/api/roles", "", 200, "[" + kEntry + "]",
         "", fixedText("Falha ao carregar cargos."), kGuarded},
        {"createRole", [] { return discard(OrganisationService::createRole(QStringLiteral("Supervisão"))); }, "POST",
         "/api/roles", "", 201, kEntry, R"({"nome":"Supervisão"})", message()},
        {"updateRole", [] { return discard(OrganisationService::updateRole(2, QStringLiteral("Supervisão"))); }, "PUT",
         "/api/roles/2", "", 200, kEntry, R"({"nome":"Supervisão"})", message()},
        {"deleteRole", [] { return OrganisationService::deleteRole(2); }, "DELETE", "/api/roles/2", "", 200, "{}", "",
         message()},
        {"getDepartamentos", [] { return discard(OrganisationService::getDepartamentos()); }, "GET", "/api/departamentos", "",
         200, "[]", "", fixedText("Falha ao carregar departamentos."), kGuarded},
        {"createDepartamento", [] { return discard(OrganisationService::createDepartamento(QStringLiteral("Financeiro"))); },
         "POST", "/api/departamentos", "", 201, kEntry, R"({"nome":"Financeiro"})", message()},
        {"updateDepartamento",
         [] { return discard(OrganisationService::updateDepartamento(3, QStringLiteral("Financeiro"))); }, "PUT",
         "/api/departamentos/3", "", 200, kEntry, R"({"nome":"Financeiro"})", message()},
        {"deleteDepartamento", [] { return OrganisationService::deleteDepartamento(3); }, "DELETE", "/api/departamentos/3", "",
         200, "{}", "", message()},
        {"getFuncoes", [] { return discard(OrganisationService::getFuncoes(3)); }, "GET", "/api/funcoes", "departamento_id=3",
         200, "[]", "", fixedText("Falha ao carregar funções."), kGuarded},
        {"createFuncao", [] { return discard(OrganisationService::createFuncao(QStringLiteral("Caixa"), 3)); }, "POST",
         "/api/funcoes", "", 201, kEntry, R"({"nome":"Caixa","departamento_id":3})", message()},
        {"updateFuncao", [] { return discard(OrganisationService::updateFuncao(8, QStringLiteral("Caixa"))); }, "PUT",
         "/api/funcoes/8", "", 200, kEntry, R"({"nome":"Caixa"})", message()},
        {"deleteFuncao", [] { return OrganisationService::deleteFuncao(8); }, "DELETE", "/api/funcoes/8", "", 200, "{}", "",
         message()},
    };
    return list;
}

} // namespace

class OrganisationServiceTest : public QObject, SignedInClient {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before every data row as well as before every plain test. If the sign-in
    // fails, the test body is not run, so the tests can use the backend without checking it.
    void init()
    {
        QVERIFY(signInClient(kToken));
    }
    void cleanup() { backend.reset(); }

    // Every operation: accepted, refused (another success status, 403, the
    // bodies without a usable message), no connection, a connection dropped.
    void contract_data() { Contract::addRows(cases(), {403}); }
    void contract() { Contract::run(cases(), *backend, kToken); }

    // Accepted replies of the wrong shape: the guarded reads re-word them.
    void unreadableAcceptedReply_data()
    {
        // Must equal a name in cases() exactly, or the lookup fails the test.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QByteArray>("body");
        // The first entry is well formed and only the second is a bare 3, so a check of the first
        // element alone would let this reply through.
        QTest::newRow("roles holding a number") << "getRoles" << QByteArray(R"([{"id":1,"nome":"A"},3])");
        QTest::newRow("departments not a list") << "getDepartamentos" << QByteArray(R"({"departamentos":[]})");
        QTest::newRow("users not JSON") << "getAllUsers" << QByteArray("ok");
        // A valid JSON object with the accepted status; what makes it unreadable is the absent
        // "temporary_password".
        QTest::newRow("reset without the password") << "adminResetPassword" << QByteArray(R"({"message":"ok"})");
    }
    void unreadableAcceptedReply()
    {
        QFETCH(QString, operation);
        QFETCH(QByteArray, body);
        // The whole name is compared, so "getAllUsers" finds the plain row and not "getAllUsers
        // searching". Method, path and starter come from the row; its normal reply is replaced by
        // the broken one.
        const auto it = std::find_if(cases().begin(), cases().end(),
                                     [&](const Contract::Operation &c) { return operation == QLatin1String(c.name); });
        QVERIFY(it != cases().end());
        // Registered by path alone: getAllUsers adds page=2&limit=15 to its request and still gets
        // this reply.
        backend->on(it->method, it->path, FakeReply::json(200, body));
        const auto e = awaitFailure<ApiException>(it->start());
        QVERIFY2(e.message().startsWith(u"Erro de conexão: "_qs), qPrintable(e.message()));
        // The backend did answer 200, yet the exception carries no status: a reply that can't be
        // read is reported in the connection form, not as a refusal.
        QCOMPARE(e.statusCode(), std::nullopt);
    }

    void results()
    {
        backend->on("GET", "/api/users", FakeReply::json(200, R"({"users":[{"id":4,"nome":"Bia"},{"id":5,"nome":"Caio"}]})"));
        // The page is left out and must default to 1, as the query below shows.
        const auto page = awaitTask(OrganisationService::getAllUsers(1000));
        QCOMPARE(backend->lastRequest().query.toString(), u"page=1&limit=1000"_qs);
        QCOMPARE(page.items.size(), 2);
        QCOMPARE(page.items.at(1).nome, u"Caio"_qs);
        // Two items and still 0: the total is not worked out from the length of the list.
        QCOMPARE(page.totalCount, 0);   // no total_count

        // Neither the entries nor their keys are in sorted order. A JSON type that sorts keys
        // would dump extra, id, nome and fail the comparison, and sorting by id or name would swap
        // the two entries. "extra" shows that a field the client has no use for is kept.
        backend->on("GET", "/api/departamentos",
                    FakeReply::json(200, R"([{"nome":"Zeladoria","id":9,"extra":[1]},{"id":1,"nome":"Atendimento"}])"));
        const QList<Json> departments = awaitTask(OrganisationService::getDepartamentos());
        QCOMPARE(departments.size(), 2);
        // Passed on as sent: order of the list and of the keys.
        QCOMPARE(QString::fromStdString(departments.at(0).dump()), u"{\"nome\":\"Zeladoria\",\"id\":9,\"extra\":[1]}"_qs);
        QCOMPARE(departments.at(1).at("id").get<int>(), 1);

        // The reply also has a message; the operation must return the password alone.
        backend->on("POST", "/api/users/4/reset-password",
                    FakeReply::json(200, R"({"message":"Senha redefinida com sucesso!","temporary_password":"Xk7pQ2mN9a"})"));
        QCOMPARE(awaitTask(OrganisationService::adminResetPassword(4)), u"Xk7pQ2mN9a"_qs);

        // The request has only a name, so the 12 can come from nowhere but the reply.
        backend->on("POST", "/api/roles", FakeReply::json(201, R"({"id":12,"nome":"Supervisão"})"));
        const Json role = awaitTask(OrganisationService::createRole(QStringLiteral("Supervisão")));
        QCOMPARE(role.at("id").get<int>(), 12);
    }
};

QTEST_GUILESS_MAIN(OrganisationServiceTest)
#include "test_organisation_service.moc"
