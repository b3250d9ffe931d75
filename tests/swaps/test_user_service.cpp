// UserService on the fake backend: the short user list read as {"id",
// "nome"} in the reply's order, its refusal and its connection form.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"

#include "services/api_exception.h"
#include "services/swaps/user_service.h"
#include "utils/api_constants.h"

#include <QTest>

namespace {

const QString kToken = QStringLiteral("tok-users");
// Ends in a space because the cause follows directly: the rows append "resposta inválida" to it,
// and the row without a connection uses it alone as a prefix.
const QString kConnection = QStringLiteral("Erro de conexão ao buscar usuários: ");

// Built on the first call and kept until the program ends, so contract_data() and contract() can
// both hold a reference to the same list.
const QList<Contract::Operation> &operations()
{
    static const QList<Contract::Operation> list = {
        {"getUsersSimple", [] { return Contract::discard(UserService::getUsersSimple()); }, "GET", "/api/users",
         "limit=1000", 200, R"({"users":[]})", "", Contract::fixed(QStringLiteral("Falha ao carregar usuários.")),
         Contract::guarded(kConnection)},
    };
    return list;
}

// One compact line per user turns the list into text, so a single comparison covers the order of
// users and keys, the type of an id (3 against "7") and an explicit null.
QString dumped(const QList<Json> &users)
{
    QStringList lines;
    for (const Json &user : users)
        lines.append(QString::fromStdString(user.dump()));
    return lines.join(u'\n');
}

} // namespace

// QObject has to be the first base for moc. SignedInClient is inherited privately, as is the
// default for a class, and supplies the backend used below.
class UserServiceTest : public QObject, SignedInClient {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init() and cleanup() around each test function and each data row, so every
    // case starts with a fresh sign-in and backend; if the sign-in fails, the test itself is
    // skipped.
    void init() { QVERIFY(signInClient(kToken)); }
    void cleanup() { backend.reset(); }

    // The members of each user are taken as they are, extra ones dropped; an
    // absent one is null.
    void usersInReplyOrder()
    {
        backend->on("GET", "/api/users",
                    FakeReply::json(200, R"({"users":[
                        {"nome":"Fernanda","id":3,"email":"f@varena.com.br","cargo":"gerente"},
                        {"id":"7","nome":"Ana","is_active":true},
                        {"id":9}],"total_count":3})"));
        const QList<Json> users = awaitTask(UserService::getUsersSimple());
        // The first user arrives with "nome" before "id" and leaves with "id" first, so the
        // members are picked by name and written in a fixed order. The text id "7" is not turned
        // into a number.
        QCOMPARE(dumped(users), QStringLiteral("{\"id\":3,\"nome\":\"Fernanda\"}\n"
                                               "{\"id\":\"7\",\"nome\":\"Ana\"}\n"
                                               "{\"id\":9,\"nome\":null}"));
        QCOMPARE(backend->lastRequest().query.toString(), u"limit=1000"_qs);
    }

    // 403: "Erro 403: Falha ao carregar usuários."; a reply that does not
    // read and no connection are connection errors, without status.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The body carries a message of its own, "Acesso negado.", which must not replace the
        // fixed text.
        QTest::newRow("refused") << 403 << QByteArray(R"({"message":"Acesso negado."})")
                                 << u"Erro 403: Falha ao carregar usuários."_qs;
        QTest::newRow("not JSON") << 200 << QByteArray("<html>ok</html>") << kConnection + u"resposta inválida"_qs;
        QTest::newRow("users not a list") << 200 << QByteArray(R"({"users":{}})") << kConnection + u"resposta inválida"_qs;
        QTest::newRow("a user not an object") << 200 << QByteArray(R"({"users":[1]})")
                                              << kConnection + u"resposta inválida"_qs;
        // Status 0 is no HTTP status; it tells the test to point the client at a closed port
        // instead of registering a reply.
        QTest::newRow("no connection") << 0 << QByteArray() << kConnection;
    }
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        if (status == 0)
            ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        else
            backend->on("GET", "/api/users", FakeReply::json(status, body));
        const ApiException e = awaitFailure<ApiException>(UserService::getUsersSimple());
        // Only the beginning is compared, since the row without a connection gives just the prefix
        // and leaves the cause after it open.
        QVERIFY2(e.toString().startsWith(text), qPrintable(e.toString()));
        // The replies that cannot be read came with status 200, yet the exception has none: a
        // status is kept for the refusal alone.
        QCOMPARE(e.statusCode(), status == 403 ? std::optional<int>(403) : std::nullopt);
    }

    // The rows and the run draw on the same list, so an operation added to operations() is covered
    // by both.
    void contract_data() { Contract::addRows(operations(), {403, 500}); }
    void contract() { Contract::run(operations(), *backend, kToken); }
};

QTEST_GUILESS_MAIN(UserServiceTest)
#include "test_user_service.moc"
