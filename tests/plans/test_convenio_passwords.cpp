// The insurer-portal login as a record, and its client.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"

#include "models/plans/convenio_password.h"
#include "services/api_exception.h"
#include "services/plans/convenio_password_service.h"
#include "utils/api_constants.h"

#include <QTest>

namespace {

// Checks how a portal login is decoded from JSON and which requests the service sends for it. The
// decoding tests build records through login() and logins(), which pass the fixed moment kNow, so
// a fallback date can be compared exactly. The request tests send draft() or a plain id through a
// new ConvenioPasswordService to the fake backend and look at the recorded path or body. The table
// in operations() feeds both halves of the contract test. The backend is dropped after each test
// or data row, so request counts don't carry over.
const QString kToken = QStringLiteral("tok-senhas");
// Local on purpose: creationTimes compares the time spec too, and its fallback rows expect this
// value unchanged.
const QDateTime kNow(QDate(2025, 5, 20), QTime(9, 30), Qt::LocalTime);

// The members are spliced in right after the id, so they must be empty or start with a comma:
// ,"user_id":7 gives {"id":5,"user_id":7}.
ConvenioPassword login(const QByteArray &members)
{
    return ConvenioPassword::fromJson(Json::parse(R"({"id":5)" + members.toStdString() + "}"), kNow);
}

QList<ConvenioPassword> logins(const QByteArray &json)
{
    return JsonRead::list(Json::parse(json.toStdString()), "senhas",
                          [](const Json &j) { return ConvenioPassword::fromJson(j, kNow); });
}

// A public login with a plan. The description is a null QString, which the expected bodies show
// going out as "" and not as null.
ConvenioPasswordDraft draft()
{
    ConvenioPasswordDraft d;
    d.convenioId = QStringLiteral("unimed-litoral");
    d.login = QStringLiteral("recepcao");
    d.password = QStringLiteral("S3nha!");
    d.description = QString();
    d.link = QStringLiteral("portal.example/login");
    d.operatorCode = QStringLiteral("0348");
    d.isPrivate = false;
    return d;
}

QDateTime utc(int h, int m) { return QDateTime(QDate(2025, 2, 3), QTime(h, m), Qt::UTC); }

} // namespace

// QObject comes first among the bases because moc requires it; SignedInClient is inherited
// privately and supplies the backend the tests use.
class ConvenioPasswordsTest : public QObject, SignedInClient {
    Q_OBJECT
private Q_SLOTS:
    // QtTest runs this before each data row as well as each plain test; if the check fails, that
    // test's body is skipped.
    void init() { QVERIFY(signInClient(kToken)); }
    void cleanup() { backend.reset(); }

    void defaults()
    {
        // An id alone is enough to decode: the plan name gets a placeholder, login and password
        // become empty, and the optional fields stay unset, not empty.
        const ConvenioPassword bare = login({});
        QCOMPARE(bare.convenioName, u"Nome não encontrado"_qs);
        QCOMPARE(bare.login, QString());
        QCOMPARE(bare.password, QString());
        QCOMPARE(bare.convenioId, std::nullopt);
        QCOMPARE(bare.description, std::nullopt);
        QCOMPARE(bare.link, std::nullopt);
        QCOMPARE(bare.operatorCode, std::nullopt);
        QCOMPARE(bare.createdAt, kNow);

        // An explicit null counts as an absent member here, not as a value of the wrong type.
        const ConvenioPassword nulls = login(R"(,"convenio_name":null,"login":null,"password":null)");
        QCOMPARE(nulls.convenioName, u"Nome não encontrado"_qs);
        QCOMPARE(nulls.password, QString());
    }

    void owner_data()
    {
        QTest::addColumn<QByteArray>("members");
        QTest::addColumn<bool>("isPublic");
        // -1 stands for "no owner", matching value_or(-1) in owner(). It can't be 0, because user
        // 0 is a real owner whose login is private.
        QTest::addColumn<int>("owner");
        QTest::newRow("user 0 is a private login of user 0") << QByteArray(R"(,"user_id":0)") << false << 0;
        QTest::newRow("user 7") << QByteArray(R"(,"user_id":7)") << false << 7;
        QTest::newRow("null: public") << QByteArray(R"(,"user_id":null)") << true << -1;
        QTest::newRow("absent: public") << QByteArray() << true << -1;
    }
    void owner()
    {
        QFETCH(QByteArray, members);
        QFETCH(bool, isPublic);
        QFETCH(int, owner);
        const ConvenioPassword l = login(members);
        QCOMPARE(l.isPublic(), isPublic);
        QCOMPARE(l.userId.value_or(-1), owner);
    }

    void aLoginOfAnotherShapeFailsTheList()
    {
        QCOMPARE(logins("[]").size(), 0);
        QCOMPARE(logins(R"([{"id":1},{"id":2,"user_id":3}])").size(), 2);
        // One bad record fails the whole list, even after a good one: an id or user_id given as
        // text, a login given as a number, or a missing id.
        for (const QByteArray &bad : {QByteArray(R"([{"id":1},{"id":"2"}])"), QByteArray(R"([{"id":1,"user_id":"7"}])"),
                                      QByteArray(R"([{"id":1,"login":5}])"), QByteArray(R"([{"login":"a"}])")})
            QVERIFY_THROWS_EXCEPTION(DecodingError, logins(bad));
    }

    // No conversion: an HTTP date keeps its UTC clock, a time without zone
    // is local; nothing readable gives the moment of reading.
    void creationTimes_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QDateTime>("createdAt");
        QTest::newRow("ISO without zone: local")
            << QByteArray(R"("2025-02-03T11:05:00")") << QDateTime(QDate(2025, 2, 3), QTime(11, 5), Qt::LocalTime);
        QTest::newRow("ISO with Z") << QByteArray(R"("2025-02-03T11:05:00Z")") << utc(11, 5);
        QTest::newRow("RFC 1123") << QByteArray(R"("Mon, 03 Feb 2025 11:05:00 GMT")") << utc(11, 5);
        // The two-digit year 25 must be read as 2025.
        QTest::newRow("RFC 850") << QByteArray(R"("Monday, 03-Feb-25 11:05:00 GMT")") << utc(11, 5);
        // The asctime form pads a one-digit day with a second space and names no zone; its clock
        // is still taken as UTC.
        QTest::newRow("asctime") << QByteArray(R"("Mon Feb  3 11:05:00 2025")") << utc(11, 5);
        QTest::newRow("empty") << QByteArray(R"("")") << kNow;
        QTest::newRow("garbage") << QByteArray(R"("ontem")") << kNow;
        QTest::newRow("null") << QByteArray("null") << kNow;
    }
    void creationTimes()
    {
        QFETCH(QByteArray, value);
        QFETCH(QDateTime, createdAt);
        // The value brings its own JSON quotes, so the null row can put a bare null in the same
        // place.
        const ConvenioPassword l = login(R"(,"created_at":)" + value);
        QCOMPARE(l.createdAt, createdAt);
        // QDateTime equality compares moments, not specs: on a machine running in UTC, 11:05 local
        // equals 11:05 UTC. The spec and the clock are therefore checked separately.
        QCOMPARE(l.createdAt.timeSpec(), createdAt.timeSpec());
        QCOMPARE(l.createdAt.time(), createdAt.time());
    }

    // Every call against the shared contract; the add and update bodies in
    // their key orders.
    void contract_data() { Contract::addRows(operations(), {400, 403, 500}); }
    void contract() { Contract::run(operations(), *backend, kToken); }

    void bodies_data()
    {
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("withPlan");
        QTest::addColumn<QByteArray>("body");
        // A missing plan is sent as null, not left out. Here is_private comes before link; in the
        // update it comes last.
        QTest::newRow("add without a plan")
            << true << false
            << QByteArray(R"({"convenio_id":null,"login":"recepcao","password":"S3nha!","description":"","user_id":7,)"
                          R"("is_private":false,"link":"portal.example/login","operator_code":"0348"})");
        QTest::newRow("update with an owner")
            << false << true
            << QByteArray(R"({"convenio_id":"unimed-litoral","login":"recepcao","password":"S3nha!","description":"",)"
                          R"("user_id":7,"link":"portal.example/login","operator_code":"0348","is_private":false})");
    }
    void bodies()
    {
        QFETCH(bool, add);
        QFETCH(bool, withPlan);
        QFETCH(QByteArray, body);
        ConvenioPasswordDraft d = draft();
        if (!withPlan)
            d.convenioId.reset();
        // Both routes are registered whichever row runs; the row's flag decides which one is
        // called.
        backend->on("POST", "/api/convenio-passwords", FakeReply::json(201, R"({"id":1})"));
        backend->on("PUT", "/api/convenio-passwords/5", FakeReply::json(200, "{}"));
        if (add)
            awaitTask(ConvenioPasswordService().addPassword(d, 7));
        else
            awaitTask(ConvenioPasswordService().updatePassword(5, d, 7));
        // Compares raw bytes, not parsed JSON, so a change in key order or spacing fails as well.
        QCOMPARE(backend->lastRequest().body, body);
    }

    // The plan's list is read beside the service's base, with the plan's id
    // as one path segment.
    void aPlansLogins()
    {
        // The slash inside the id must arrive as %2F; sent raw, "unimed/rio" would become two path
        // segments and miss this route.
        backend->on("GET", "/api/convenios/unimed%2Frio/passwords",
                    FakeReply::json(200, R"([{"id":2,"user_id":null},{"id":1,"user_id":7}])"));
        const QList<ConvenioPassword> list = awaitTask(ConvenioPasswordService().getPasswordsForConvenio(u"unimed/rio"_qs));
        QCOMPARE(list.size(), 2);
        // The reply's order is kept: id 2, the public one, stays ahead of id 1.
        QVERIFY(list.at(0).isPublic());
        QVERIFY(!list.at(1).isPublic());
    }

    // The base is taken when the client is made.
    void theBaseIsFixedAtCreation()
    {
        const ConvenioPasswordService service;
        QCOMPARE(service.baseUrl(), backend->baseUrl() + u"/api/convenio-passwords"_qs);
        // The global base now points elsewhere, yet the delete must still reach the fake backend,
        // because the service above already holds its address.
        ApiConstants::setBaseUrl(u"http://127.0.0.1:1"_qs);
        backend->on("DELETE", "/api/convenio-passwords/5", FakeReply::json(200, "{}"));
        awaitTask(service.deletePassword(5));
        QCOMPARE(backend->requests().size(), 1);
    }

private:
    // Each row holds a name, the call, the method, path and query, the success status and reply,
    // the expected body, and the expected failures. The calls are lambdas, so building the table
    // sends nothing.
    static QList<Contract::Operation> operations()
    {
        using Contract::discard;
        // Four of the five operations put this before their error text; getPasswordsForConvenio
        // reports its message without it and has no connection entry.
        const QString prefix = u"Erro de conexão: "_qs;
        const Contract::Connection wrapped = Contract::guarded(prefix);
        return {
            {"getPasswords", [] { return discard(ConvenioPasswordService().getPasswords(7)); }, "GET",
             u"/api/convenio-passwords"_qs, u"user_id=7"_qs, 200, "[]", "",
             Contract::wrappedFixed(prefix, u"Falha ao carregar senhas."_qs), wrapped},
            {"getPasswordsForConvenio",
             [] { return discard(ConvenioPasswordService().getPasswordsForConvenio(u"unimed-litoral"_qs)); }, "GET",
             u"/api/convenios/unimed-litoral/passwords"_qs, {}, 200, "[]", "",
             Contract::plain(u"Falha ao carregar senhas do convênio."_qs)},
            {"addPassword",
             [] {
                 ConvenioPasswordDraft d = draft();
                 // Only is_private changes with this flag; user_id comes from the argument 7, as
                 // it does for the public draft in bodies().
                 d.isPrivate = true;
                 return discard(ConvenioPasswordService().addPassword(d, 7));
             },
             "POST", u"/api/convenio-passwords"_qs, {}, 201, R"({"id":9,"user_id":7})",
             R"({"convenio_id":"unimed-litoral","login":"recepcao","password":"S3nha!","description":"","user_id":7,)"
             R"("is_private":true,"link":"portal.example/login","operator_code":"0348"})",
             Contract::wrappedMessageOr(prefix, u"Falha ao adicionar senha."_qs), wrapped},
            // A public login changed in the plan details: no owner.
            {"updatePassword", [] { return ConvenioPasswordService().updatePassword(5, draft(), std::nullopt); }, "PUT",
             u"/api/convenio-passwords/5"_qs, {}, 200, "{}",
             R"({"convenio_id":"unimed-litoral","login":"recepcao","password":"S3nha!","description":"","user_id":null,)"
             R"("link":"portal.example/login","operator_code":"0348","is_private":false})",
             Contract::wrappedMessageOr(prefix, u"Falha ao atualizar senha."_qs), wrapped},
            {"deletePassword", [] { return ConvenioPasswordService().deletePassword(5); }, "DELETE",
             u"/api/convenio-passwords/5"_qs, {}, 200, "{}", "",
             Contract::wrappedMessageOr(prefix, u"Falha ao excluir senha."_qs), wrapped},
        };
    }
};

// No widgets are used, so a QCoreApplication without a display is enough to run the event loop.
QTEST_GUILESS_MAIN(ConvenioPasswordsTest)
#include "test_convenio_passwords.moc"
