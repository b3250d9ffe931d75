/*
 * Checks how ShiftChangeService turns calls into HTTP requests, and replies into results or
 * exceptions, against a fake HTTP backend that init() sets up with a signed-in client and
 * cleanup() destroys. A table of operations is converted into contract harness entries, which
 * drive the outcomes those operations share. The remaining tests cover what that table cannot
 * express: query strings, record decoding, exact status bodies, refusal messages, raw receipt
 * bytes and the pending count. They mostly follow one path: register a reply for a method and
 * path, await the service call, then compare the result or the request the backend recorded.
 */
#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "services/api_exception.h"
#include "services/swaps/shift_change_service.h"
#include "utils/api_constants.h"

namespace {

using Contract::discard;
using Contract::Body;
using Contract::Failure;

// One row ties a service call to the request it must produce and the reply that counts as success.
// Rows are filled by position, so a field inserted in the middle shifts the values of every row.
// `call` is a plain function pointer, which means the lambdas in the table cannot capture
// anything.
struct Operation {
    const char *name;
    QByteArray method;
    QString path;
    int accepted;
    QByteArray okReply;
    QByteArray expectedBody;
    QString failureText;
    QCoro::Task<void> (*call)(const ShiftChangeService &);
};

// Serves both as the argument of createShiftChangeRequest and, dumped, as the body expected on the
// wire. Sharing one source keeps key order and null fields identical on both sides, so a mismatch
// points to the service altering what it was given.
Json creationBody()
{
    return Json::parse(R"({"requester_user_id":4,"requester_user_name":"Juliana Alves","swap_user_id":7,
        "original_date":"10/03/2025","original_shift_start":"07:00","original_shift_end":"13:00",
        "original_break_start":null,"original_break_end":null,"new_date":"12/03/2025",
        "new_shift_start":"13:00","new_shift_end":"19:00","new_break_start":null,"new_break_end":null,
        "reason":"Compromisso Pessoal","observations":""})");
}

// Built on the first call and kept for the rest of the run, so the returned reference stays valid.
// An empty expectedBody marks the two GET rows, which send no body.
const QList<Operation> &operations()
{
    static const QList<Operation> ops{
        {"getShiftChangeRequests", "GET", "/api/shift-change-requests", 200, "[]", {},
         "Falha ao buscar solicitações de troca.",
         [](const ShiftChangeService &s) { return discard(s.getShiftChangeRequests()); }},
        {"createShiftChangeRequest", "POST", "/api/shift-change-requests", 201, "{}",
         QByteArray::fromStdString(creationBody().dump()), "Falha ao criar solicitação de troca.",
         [](const ShiftChangeService &s) { return s.createShiftChangeRequest(creationBody()); }},
        {"updateShiftChangeStatus", "PUT", "/api/shift-change-requests/21/status", 200, "{}",
         R"({"status":"pending_hr_approval"})", "Falha ao atualizar status.",
         [](const ShiftChangeService &s) { return s.updateShiftChangeStatus(21, "pending_hr_approval"); }},
        {"getReceiptPdf", "GET", "/api/shift-change-requests/21/receipt", 200, "%PDF-1.4", {},
         "Falha ao baixar o comprovante.",
         [](const ShiftChangeService &s) { return discard(s.getReceiptPdf(21)); }},
    };
    return ops;
}

// A refused status change carries the reply's text `message`, the fixed text
// without one, or the raw body.
Failure statusChangeRefusal(Body body, const Contract::Connection &)
{
    // The fallback wording for status changes is set here, because contracts() reads the row's
    // failureText only for the other operations. A change of wording has to be made here and in
    // the rows of statusChangeRefusalMessage_data as well.
    const QString message = body == Body::Message       ? Contract::kDetail
                            : body == Body::EmptyObject ? QStringLiteral("Falha ao atualizar status.")
                                                        : QString::fromUtf8(Contract::bodyOf(body));
    return Failure::exactly<ApiException>(message, Failure::Status::OfReply);
}

// The operations as the contract harness drives them, each on an instance
// made with the base address of the moment. Transport failures reach the
// caller as the HTTP client raised them.
const QList<Contract::Operation> &contracts()
{
    // The lambda is invoked on the spot, so the list is assembled once, during the first call, and
    // then stays constant.
    static const QList<Contract::Operation> list = [] {
        QList<Contract::Operation> out;
        for (const Operation &o : operations()) {
            // Wrapping the name in QByteArray compares the characters; comparing two `const char
            // *` directly would compare addresses.
            Contract::Refusal refusal = QByteArray(o.name) == "updateShiftChangeStatus"
                                            ? Contract::Refusal(&statusChangeRefusal)
                                            : Contract::fixed(o.failureText);
            // Only the function pointer is captured, by value, so the stored lambda does not
            // depend on the loop's row. baseUrl() sits inside the lambda because this list
            // outlives each test's backend: an address read while building the list would still be
            // used after that backend was gone.
            out.append({o.name, [call = o.call] { return call(ShiftChangeService(ApiConstants::baseUrl())); },
                        o.method, o.path, {}, o.accepted, o.okReply, o.expectedBody, std::move(refusal)});
        }
        return out;
    }();
    return list;
}

} // namespace

// The fixture holds no state of its own and uses the `backend` it inherits. QObject has to remain
// the first base, as moc requires for a class with several bases.
class ShiftChangeServiceTest : public QObject, SignedInClient {
    Q_OBJECT

private:
    // Dereferences `backend`, so it may be called only between init() and cleanup(). Each call
    // returns a fresh service, and no test depends on state left in an earlier instance.
    ShiftChangeService service() const { return ShiftChangeService(backend->baseUrl()); }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before every data row, not just once per function, and skips the
        // row's test if this check fails. The token must equal the one given to Contract::run and
        // the one in the bearer header checked by pendingCountWithoutAnswer().
        QVERIFY(signInClient(QStringLiteral("tok-rh")));
    }
    // Dropping the backend after each row keeps its registered replies and recorded requests from
    // reaching the next one.
    void cleanup() { backend.reset(); }

    // Every operation: accepted, refused (another success status, 500, the
    // bodies without a usable message), no connection, a connection dropped.
    void contract_data() { Contract::addRows(contracts(), {500}); }
    void contract() { Contract::run(contracts(), *backend, QStringLiteral("tok-rh")); }

    // The expected strings fix three rules: an absent user adds no parameter, a false hrView is
    // left out rather than sent as `hr=false`, and `user_id` comes before `hr` when both are
    // present.
    void listQuery_data()
    {
        QTest::addColumn<int>("userId");   // -1: not given
        QTest::addColumn<bool>("hrView");
        QTest::addColumn<QString>("query");
        QTest::newRow("none") << -1 << false << "";
        QTest::newRow("user") << 4 << false << "user_id=4";
        QTest::newRow("hr") << -1 << true << "hr=true";
        QTest::newRow("both") << 4 << true << "user_id=4&hr=true";
    }
    void listQuery()
    {
        QFETCH(int, userId);
        QFETCH(bool, hrView);
        QFETCH(QString, query);
        backend->on("GET", "/api/shift-change-requests", FakeReply::json(200, "[]"));
        // The -1 of the table becomes an absent optional here. The explicit std::optional<int> is
        // needed because nullopt and a bare int have no common type for the conditional.
        awaitTask(service().getShiftChangeRequests(userId < 0 ? std::nullopt : std::optional<int>(userId), hrView));
        QCOMPARE(backend->lastRequest().query.toString(), query);
    }

    void listReading()
    {
        // The second record leaves out both user ids, yet the list must still hold two entries:
        // missing ids do not reject a record.
        backend->on("GET", "/api/shift-change-requests", FakeReply::json(200, R"([
            {"id": 3, "requester_user_id": 4, "swap_user_id": 7, "status": "pending_swap_user_approval"},
            {"id": 2, "status": "approved", "created_at": "2025-03-01T09:00:00Z"}])"));
        const QList<ShiftChangeRequest> list = awaitTask(service().getShiftChangeRequests(4));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list[0].id, 3);
        QCOMPARE(list[0].swapUserId, std::optional<int>(7));
        QCOMPARE(list[1].status, QString("approved"));
    }

    // Unreadable replies reach the caller unchanged, not as ApiException.
    void unreadableList()
    {
        // The first record is readable and the second has a number as its break start. The whole
        // call must fail, so no partial list containing just id 3 is returned.
        backend->on("GET", "/api/shift-change-requests",
                    FakeReply::json(200, R"([{"id":3},{"id":4,"original_break_start":1000}])"));
        awaitFailure<DecodingError>(service().getShiftChangeRequests());
        // Valid JSON of the wrong shape, an object where an array is expected, is still a
        // DecodingError. The HTML reply below is not JSON at all and gives FormatException
        // instead.
        backend->on("GET", "/api/shift-change-requests", FakeReply::json(200, R"({"items":[]})"));
        awaitFailure<DecodingError>(service().getShiftChangeRequests());
        backend->on("GET", "/api/shift-change-requests", FakeReply::raw(200, "<html></html>", "text/html"));
        awaitFailure<FormatException>(service().getShiftChangeRequests());
    }

    // Bodies are compared byte by byte, so these rows also fix the key order (status, user_id,
    // justification) and the absence of spaces.
    void statusChangeBody_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<int>("approverId");   // -1: not given
        QTest::addColumn<QString>("justification");   // null: not given
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("colleague accepts") << "pending_hr_approval" << -1 << QString() << QByteArray(R"({"status":"pending_hr_approval"})");
        QTest::newRow("HR approves") << "approved" << 9 << QString() << QByteArray(R"({"status":"approved","user_id":9})");
        QTest::newRow("HR refuses") << "denied" << 9 << "Sem cobertura no turno."
                                    << QByteArray(R"({"status":"denied","user_id":9,"justification":"Sem cobertura no turno."})");
        // A null QString means no justification, while "" is empty but not null. The test tells
        // them apart with isNull(); isEmpty() would merge the two cases and the key would no
        // longer be expected for the right reason.
        QTest::newRow("empty justification sent") << "denied" << -1 << ""
                                                  << QByteArray(R"({"status":"denied","justification":""})");
    }
    void statusChangeBody()
    {
        QFETCH(QString, status);
        QFETCH(int, approverId);
        QFETCH(QString, justification);
        QFETCH(QByteArray, body);
        backend->on("PUT", "/api/shift-change-requests/5/status", FakeReply::json(200, "{}"));
        awaitTask(service().updateShiftChangeStatus(
            5, status, approverId < 0 ? std::nullopt : std::optional<int>(approverId),
            justification.isNull() ? std::nullopt : std::optional<QString>(justification)));
        QCOMPARE(backend->lastRequest().body, body);
    }

    // The rows separate two fallbacks. An object whose `message` is missing or null gives the
    // fixed text, whereas a `message` of another type, a non-object or unparsable text gives the
    // body as received. For example, {"message":7} is shown whole, and an empty body yields an
    // empty message.
    void statusChangeRefusalMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("message");
        QTest::newRow("message text") << 403 << QByteArray(R"({"message":"Apenas o colega indicado pode responder."})")
                                      << "Apenas o colega indicado pode responder.";
        QTest::newRow("not JSON") << 500 << QByteArray("Internal Server Error") << "Internal Server Error";
        QTest::newRow("empty object") << 422 << QByteArray("{}") << "Falha ao atualizar status.";
        QTest::newRow("message null") << 409 << QByteArray(R"({"message":null})") << "Falha ao atualizar status.";
        QTest::newRow("message a number") << 409 << QByteArray(R"({"message":7})") << R"({"message":7})";
        QTest::newRow("array") << 500 << QByteArray(R"(["x"])") << R"(["x"])";
        QTest::newRow("empty body") << 500 << QByteArray() << "";
    }
    void statusChangeRefusalMessage()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        backend->on("PUT", "/api/shift-change-requests/5/status", FakeReply::json(status, reply));
        const auto e = awaitFailure<ApiException>(service().updateShiftChangeStatus(5, "denied"));
        QCOMPARE(e.message(), message);
        QCOMPARE(e.statusCode(), std::optional<int>(status));
    }

    void receiptBytesUnexamined()
    {
        // The bytes include a NUL and values that are not valid UTF-8, so any detour through text
        // would change them. The space after \xfe matters: a hex escape takes every hex digit that
        // follows, and the `b` of `bin` is one.
        static const char raw[] = "%PDF-1.4\n\x00\xff\xfe bin\xe1rio\n%%EOF";
        // The explicit length keeps the bytes after the NUL, since QByteArray(raw) would stop
        // there with 9 of the 26 bytes. Subtracting 1 leaves out the literal's terminator.
        const QByteArray bytes(raw, sizeof(raw) - 1);
        backend->on("GET", "/api/shift-change-requests/15/receipt", FakeReply::raw(200, bytes, "application/pdf"));
        QCOMPARE(awaitTask(service().getReceiptPdf(15)), bytes);
        // Neither the content type nor a missing PDF signature makes a 200 reply fail.
        backend->on("GET", "/api/shift-change-requests/15/receipt", FakeReply::raw(200, "not a pdf", "text/plain"));
        QCOMPARE(awaitTask(service().getReceiptPdf(15)), QByteArray("not a pdf"));
    }

    // The count never fails: anything but an integer `count` in a 200 reads 0.
    void pendingCount_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("expected");
        QTest::newRow("three") << 200 << QByteArray(R"({"count":3})") << 3;
        QTest::newRow("no count") << 200 << QByteArray("{}") << 0;
        QTest::newRow("count null") << 200 << QByteArray(R"({"count":null})") << 0;
        QTest::newRow("count a text") << 200 << QByteArray(R"({"count":"3"})") << 0;
        // 3.0 is a floating-point number to the JSON parser, so it is not accepted as an integer
        // even though its value is whole.
        QTest::newRow("count with a fraction") << 200 << QByteArray(R"({"count":3.0})") << 0;
        QTest::newRow("not JSON") << 200 << QByteArray("três") << 0;
        QTest::newRow("an array") << 200 << QByteArray("[3]") << 0;
        // The body holds a usable count, so a result of 0 shows that the status decides before the
        // body does.
        QTest::newRow("status 500") << 500 << QByteArray(R"({"count":3})") << 0;
    }
    void pendingCount()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, reply);
        QFETCH(int, expected);
        backend->on("GET", "/api/shift-change-requests/pending-hr-count", FakeReply::json(status, reply));
        QCOMPARE(awaitTask(service().getPendingHrApprovalCount()), expected);
    }

    // Covers two transport failures, a connection dropped by the backend and a port that accepts
    // none. Both must give 0 instead of an exception.
    void pendingCountWithoutAnswer()
    {
        backend->on("GET", "/api/shift-change-requests/pending-hr-count", FakeReply::drop());
        QCOMPARE(awaitTask(service().getPendingHrApprovalCount()), 0);
        // The request was recorded although its connection was dropped, which allows the header
        // check to show that the count is requested with the signed-in token.
        QCOMPARE(backend->lastRequest().header("authorization"), QByteArray("Bearer tok-rh"));
        const ShiftChangeService unreachable(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        QCOMPARE(awaitTask(unreachable.getPendingHrApprovalCount()), 0);
    }
};

// Runs under QCoreApplication, giving the awaited network calls an event loop without needing a
// display. The .moc include that follows is required because the Q_OBJECT class is defined in a
// source file.
QTEST_GUILESS_MAIN(ShiftChangeServiceTest)
#include "test_shift_change_service.moc"
