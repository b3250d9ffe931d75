/*
 * Checks client operations against a table of expected outcomes: what an accepted request must
 * look like and which exception each kind of failure must end in. addRows() writes one row per
 * operation and scenario, and run() fetches a row, prepares the backend, starts the operation and
 * compares. The expected exception is a Failure value. A Refusal builds it from the reply's body,
 * and a Connection turns a raw failure into what the operation makes of it, so a Refusal hands
 * replies it cannot read to the Connection.
 */
#include "support/client_contract.h"

#include "support/await_task.h"

#include "utils/api_constants.h"

#include <QTest>

namespace Contract {

namespace {

// Travels through the test table as an int, so addRows() and run() both convert it.
enum class Scenario { Accepted, Refused, NoConnection, Dropped };

// Null when the task succeeds, which Failure::verify() reports as an error. A timeout of
// awaitTask() is an exception too and comes back like the operation's own.
std::exception_ptr failureOf(QCoro::Task<void> task)
{
    try {
        awaitTask(std::move(task));
    } catch (...) {
        return std::current_exception();
    }
    return nullptr;
}

// The message of a refused reply as ApiHelper::handleError reads it.
QString layerDetail(Body body)
{
    // Without a readable message the whole body stands in for it: EmptyObject gives "{}" and
    // NotJson the HTML text.
    return body == Body::Message ? kDetail : QString::fromUtf8(bodyOf(body));
}

// Expects a backend that has seen no request yet, as the count must be exactly 1. An operation
// that fails leaves by its exception before anything is compared.
void verifyAccepted(const Operation &op, FakeBackend &backend, const QString &token)
{
    backend.on(op.method, op.path, FakeReply::json(op.accepted, op.okReply));
    awaitTask(op.start());
    QCOMPARE(backend.requests().size(), 1);
    const RecordedRequest &r = backend.lastRequest();
    QCOMPARE(r.method, op.method);
    QCOMPARE(r.path, op.path);
    QCOMPARE(r.query.toString(QUrl::FullyDecoded), op.query);
    switch (op.sent) {
    case Sent::TokenAndJson:
        QCOMPARE(r.header("authorization"), (QStringLiteral("Bearer ") + token).toUtf8());
        QCOMPARE(r.header("content-type"), QByteArray("application/json; charset=UTF-8"));
        QCOMPARE(r.body, op.sentBody);
        break;
    case Sent::Multipart:
        QCOMPARE(r.header("authorization"), (QStringLiteral("Bearer ") + token).toUtf8());
        // The boundary is not known beforehand, so only the start of the header is compared, and
        // the body not at all.
        QVERIFY2(r.header("content-type").startsWith("multipart/form-data; boundary="), r.header("content-type"));
        break;
    case Sent::Nothing:
        // The header must be absent, not merely empty, which header() alone might not tell apart.
        QVERIFY2(!r.headers.contains("authorization"), r.header("authorization"));
        QVERIFY2(!r.headers.contains("content-type"), r.header("content-type"));
        QCOMPARE(r.body, op.sentBody);
        break;
    }
}

} // namespace

QByteArray bodyOf(Body body)
{
    switch (body) {
    case Body::Message:
        // The text is pasted between the quotes as it is, so kDetail must hold nothing that JSON
        // would need escaped.
        return R"({"message":")" + kDetail.toUtf8() + R"("})";
    case Body::EmptyObject:
        return "{}";
    case Body::MistypedMessage:
        return R"({"message":7})";
    case Body::NotJson:
        return "<html>erro</html>";
    }
    return {};
}

// ------------------------------------------------------------------ Failure

Failure Failure::transport() { return startingWith<ClientException>({}); }
Failure Failure::decoding() { return startingWith<DecodingError>({}); }
Failure Failure::format() { return startingWith<FormatException>({}); }

// Works on a copy, so a shared Failure can be given several text forms. A %1 in the text stands
// for the reply's status until verify() fills it in.
Failure Failure::withTextForm(QString textForm) const
{
    Failure f = *this;
    f.m_textForm = std::move(textForm);
    return f;
}

// What a Connection puts behind its prefix. An explicit text form wins, with its %1 still in
// place; otherwise the text is built from the expected type and message. A decoding failure
// without a message gives the invalid-reply text and ": ", which works as a beginning only.
QString Failure::textFormStart() const
{
    if (!m_textForm.isEmpty())
        return m_textForm;
    // The text forms people read: no type names.
    if (is<DecodingError>())
        return QString::fromUtf16(kInvalidReply) + QStringLiteral(": ") + m_message;
    if (is<FormatException>() && m_message.isEmpty())
        return QString::fromUtf16(kInvalidReply);
    return m_message;
}

void Failure::verify(std::exception_ptr failure, int replyStatus) const
{
    // Comes first because rethrowing a null exception_ptr is undefined behaviour.
    QVERIFY2(failure, "the operation succeeded");
    std::optional<Seen> seen;
    QString what;
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        // Stays empty when the exception is not of the expected type; its text is kept for the
        // report below.
        seen = m_inspect(e);
        what = errorText(e);
    }
    QVERIFY2(seen, qPrintable(QStringLiteral("another failure: ") + what));
    if (m_prefix)
        QVERIFY2(seen->message.startsWith(m_message), qPrintable(seen->message));
    else
        QCOMPARE(seen->message, m_message);
    // Two optionals are nested: the outer one tells whether this exception type carries a status,
    // the inner one is that status, which may itself be missing. Only a Failure marked OfReply
    // expects a number there.
    if (seen->status) {
        const std::optional<int> expected =
            m_status == Status::OfReply ? std::optional<int>(replyStatus) : std::nullopt;
        QCOMPARE(*seen->status, expected);
    }
    // With status 409 the form "Erro %1: x" is compared as "Erro 409: x".
    if (!m_textForm.isEmpty())
        QCOMPARE(seen->textForm, QString(m_textForm).replace(QStringLiteral("%1"), QString::number(replyStatus)));
}

// ------------------------------------------------------------------- forms

Connection unguarded()
{
    return [](const Failure &raw) { return raw; };
}

// Rewords every raw failure, whatever its type, as an ApiException. Only the beginning is fixed,
// since the raw text may go on.
Connection guarded(QString prefix)
{
    return [prefix](const Failure &raw) {
        return Failure::startingWith<ApiException>(prefix + raw.textFormStart());
    };
}

// Only a failure of the connection itself is reworded; decoding and format failures pass through
// unchanged.
Connection transportGuarded(QString prefix)
{
    return [prefix](const Failure &raw) {
        if (!raw.is<ClientException>())
            return raw;
        return Failure::startingWith<ApiException>(prefix + raw.textFormStart());
    };
}

Connection plainGuarded(QString prefix)
{
    return [prefix](const Failure &raw) {
        const QString start = raw.textFormStart();
        // verify() fills in %1 in the text form but not in the message, so the expected message
        // stops before it. With prefix "P: " and raw form "Erro %1: x" the message must start with
        // "P: Erro ", and the text form becomes "Exception: P: Erro %1: x".
        const qsizetype status = start.indexOf(QStringLiteral("%1"));
        Failure failure = Failure::startingWith<PlainException>(prefix + (status < 0 ? start : start.left(status)));
        if (raw.hasTextForm())
            failure = failure.withTextForm(QStringLiteral("Exception: ") + prefix + start);
        return failure;
    };
}

Refusal fixed(QString text)
{
    return always(Failure::exactly<ApiException>(text, Failure::Status::OfReply)
                      .withTextForm(QStringLiteral("Erro %1: ") + text));
}

Refusal wrappedFixed(QString prefix, QString text)
{
    // The status follows "Erro " and is not known here, so the message is matched by its beginning
    // and the text form checks the rest.
    return always(Failure::startingWith<ApiException>(prefix + QStringLiteral("Erro "))
                      .withTextForm(prefix + QStringLiteral("Erro %1: ") + text));
}

// An object without a message falls back to the given text. A mistyped message or a body that is
// not JSON never gets that far: it is a raw failure, which the operation's Connection may reword.
Refusal wrappedMessageOr(QString prefix, QString text)
{
    return [prefix, text](Body body, const Connection &connection) {
        switch (body) {
        case Body::Message:
        case Body::EmptyObject: {
            const QString message = body == Body::Message ? kDetail : text;
            return Failure::startingWith<ApiException>(prefix + QStringLiteral("Erro "))
                .withTextForm(prefix + QStringLiteral("Erro %1: ") + message);
        }
        case Body::MistypedMessage:
            return connection(Failure::decoding());
        case Body::NotJson:
            break;
        }
        return connection(Failure::format());
    };
}

Refusal layer(QString text)
{
    return [text](Body body, const Connection &) {
        // Avoids doubled punctuation: "Falhou" becomes "Falhou. Resposta: {}" and "Falhou!"
        // becomes "Falhou! Resposta: {}" for an empty object. The isEmpty() test must come first,
        // as back() needs a character.
        const bool ended = !text.isEmpty() && QStringLiteral(".!?…").contains(text.back());
        const QString joint = ended ? QStringLiteral(" Resposta: ") : QStringLiteral(". Resposta: ");
        return Failure::exactly<ApiException>(text + joint + layerDetail(body),
                                              Failure::Status::OfReply);
    };
}

Refusal messageOr(QString text)
{
    return [text](Body body, const Connection &connection) {
        switch (body) {
        case Body::Message:
            return Failure::exactly<ApiException>(kDetail, Failure::Status::OfReply);
        case Body::EmptyObject:
            return Failure::exactly<ApiException>(text, Failure::Status::OfReply);
        case Body::MistypedMessage:
            return connection(Failure::decoding());
        case Body::NotJson:
            break;
        }
        return connection(Failure::format());
    };
}

// There is no fallback text, so a missing message is a decoding failure just like a mistyped one.
Refusal message()
{
    return [](Body body, const Connection &connection) {
        if (body == Body::Message)
            return Failure::exactly<ApiException>(kDetail, Failure::Status::OfReply);
        return connection(body == Body::NotJson ? Failure::format() : Failure::decoding());
    };
}

Refusal plain(QString text)
{
    return always(Failure::exactly<PlainException>(text).withTextForm(QStringLiteral("Exception: ") + text));
}

// Unlike messageOr(), a mistyped message takes the fallback text; only a body that is not JSON
// goes to the Connection.
Refusal plainMessageOr(QString text)
{
    return [text](Body body, const Connection &connection) {
        if (body == Body::NotJson)
            return connection(Failure::format());
        const QString message = body == Body::Message ? kDetail : text;
        return Failure::exactly<PlainException>(message).withTextForm(QStringLiteral("Exception: ") + message);
    };
}

// Even a body that is not JSON takes the fallback text, so the Connection is not consulted.
Refusal plainMessageOrText(QString text)
{
    return [text](Body body, const Connection &) {
        const QString message = body == Body::Message ? kDetail : text;
        return Failure::exactly<PlainException>(message).withTextForm(QStringLiteral("Exception: ") + message);
    };
}

Refusal plainWithStatus(QString text)
{
    return [text](Body, const Connection &) {
        return Failure::startingWith<PlainException>(text).withTextForm(QStringLiteral("Exception: ") + text + "%1");
    };
}

// The body is expected word for word, whether it is JSON or not: status 500 with an empty object
// ends in "500, Corpo: {}".
Refusal plainWithStatusAndBody(QString text)
{
    return [text](Body body, const Connection &) {
        return Failure::startingWith<PlainException>(text).withTextForm(
            QStringLiteral("Exception: ") + text + QStringLiteral("%1, Corpo: ") + QString::fromUtf8(bodyOf(body)));
    };
}

Refusal always(Failure failure)
{
    return [failure](Body, const Connection &) { return failure; };
}

// The inner refusal gets unguarded(), so its raw failures come back untouched and the real
// Connection is applied once, to the result. Passing it on inside as well would add the prefix
// twice.
Refusal reworded(Refusal refusal)
{
    return [refusal](Body body, const Connection &connection) { return connection(refusal(body, unguarded())); };
}

// -------------------------------------------------------------------- rows

void addRows(const QList<Operation> &operations, const QList<int> &refusalStatuses)
{
    // "op" is an index into the list, so run() must be given the same operations in the same
    // order.
    QTest::addColumn<int>("op");
    QTest::addColumn<int>("scenario");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("body");
    const auto row = [](const char *name, const char *what, int op, Scenario scenario, int status, Body body) {
        QTest::addRow("%s %s", name, what) << op << int(scenario) << status << int(body);
    };
    for (int i = 0; i < operations.size(); ++i) {
        const Operation &op = operations.at(i);
        row(op.name, "accepted", i, Scenario::Accepted, op.accepted, Body::Message);
        // A success status other than the operation's own has to be refused as well: 201 where 200
        // is accepted, 200 otherwise, unless refusedSuccess names another.
        const int otherSuccess = op.refusedSuccess != 0 ? op.refusedSuccess : op.accepted == 200 ? 201 : 200;
        QList<int> statuses{otherSuccess};
        statuses += refusalStatuses;
        for (int status : statuses)
            row(op.name, qPrintable(QStringLiteral("refused %1").arg(status)), i, Scenario::Refused, status,
                Body::Message);
        // The odd bodies are tried with one status only, the first refusal status, or the other
        // success when the list is empty. With refusal statuses 400 and 500 an operation gets nine
        // rows.
        const int status = refusalStatuses.value(0, otherSuccess);
        row(op.name, qPrintable(QStringLiteral("refused %1 {}").arg(status)), i, Scenario::Refused, status,
            Body::EmptyObject);
        row(op.name, qPrintable(QStringLiteral("refused %1 message 7").arg(status)), i, Scenario::Refused, status,
            Body::MistypedMessage);
        row(op.name, qPrintable(QStringLiteral("refused %1 not JSON").arg(status)), i, Scenario::Refused, status,
            Body::NotJson);
        row(op.name, "no connection", i, Scenario::NoConnection, 0, Body::Message);
        row(op.name, "connection dropped", i, Scenario::Dropped, 0, Body::Message);
    }
}

void run(const QList<Operation> &operations, FakeBackend &backend, const QString &token)
{
    QFETCH(int, op);
    QFETCH(int, scenario);
    QFETCH(int, status);
    QFETCH(int, body);
    const Operation &o = operations.at(op);

    switch (Scenario(scenario)) {
    case Scenario::Accepted:
        verifyAccepted(o, backend, token);
        return;
    case Scenario::Refused: {
        const Body kind = Body(body);
        const QByteArray type = kind == Body::NotJson ? QByteArray("text/html") : QByteArray("application/json");
        backend.on(o.method, o.path, FakeReply::raw(status, bodyOf(kind), type));
        // The reply is registered before start(), and the Connection goes along for bodies that
        // the Refusal treats as raw failures.
        o.refusal(kind, o.connection).verify(failureOf(o.start()), status);
        return;
    }
    case Scenario::NoConnection:
        ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        break;
    case Scenario::Dropped:
        backend.on(o.method, o.path, FakeReply::drop());
        break;
    }
    // Both connection scenarios end here. The raw failure has an empty beginning that fits any
    // text, so what is checked is the exception's type and whatever the Connection adds.
    o.connection(Failure::transport()).verify(failureOf(o.start()), 0);
}

} // namespace Contract
