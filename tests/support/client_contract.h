#pragma once

#include "support/fake_backend.h"

#include "services/api_exception.h"
#include "utils/errors.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <QCoroTask>

#include <exception>
#include <functional>
#include <optional>
#include <typeinfo>

// The contract every backend client operation keeps, driven the same way for
// each: accepted, refused with and without a message, another success status,
// no connection, a connection dropped. A suite lists its operations with what
// each one sends and what each failure must be, then
//
//     void contract_data() { Contract::addRows(operations(), {500}); }
//     void contract() { Contract::run(operations(), *backend, kToken); }
namespace Contract {

// The `message` of the refused replies the harness sends.
inline const QString kDetail = QStringLiteral("Mensagem do servidor.");

// The bodies of a refused reply.
enum class Body {
    Message,           // {"message": kDetail}
    EmptyObject,       // {}
    MistypedMessage,   // {"message": 7}
    NotJson,           // an HTML page, sent as text/html
};
QByteArray bodyOf(Body body);

// What a failure must be: its type, its message (exactly or its beginning),
// its status and, when given, its text form.
class Failure {
public:
    enum class Status { None, OfReply };

    template<typename E>
    static Failure exactly(QString message, Status status = Status::None)
    {
        return Failure(typeid(E).name(), &inspect<E>, std::move(message), false, status);
    }
    template<typename E>
    static Failure startingWith(QString messageStart, Status status = Status::None)
    {
        return Failure(typeid(E).name(), &inspect<E>, std::move(messageStart), true, status);
    }

    // The failures a client meets below its own forms.
    static Failure transport();   // ClientException
    static Failure decoding();    // DecodingError
    static Failure format();      // FormatException

    // The exact text form; "%1" stands for the refused reply's status.
    Failure withTextForm(QString textForm) const;

    // The beginning of the text form, for forms that embed this failure.
    QString textFormStart() const;

    template<typename E>
    bool is() const
    {
        return m_type == typeid(E).name();
    }
    // Whether the exact text form is known.
    bool hasTextForm() const { return !m_textForm.isEmpty(); }

    // Checks the failure a task ended with (none is a test failure).
    void verify(std::exception_ptr failure, int replyStatus) const;

    struct Seen {
        QString message;
        QString textForm;
        std::optional<std::optional<int>> status;   // outer: the type carries one
    };

private:
    using Inspect = std::optional<Seen> (*)(const std::exception &);

    template<typename E>
    static std::optional<Seen> inspect(const std::exception &e)
    {
        const auto *typed = dynamic_cast<const E *>(&e);
        if (!typed)
            return std::nullopt;
        Seen seen{typed->message(), typed->toString(), std::nullopt};
        if constexpr (requires { typed->statusCode(); })
            seen.status = typed->statusCode();
        return seen;
    }

    Failure(const char *type, Inspect inspect, QString message, bool prefix, Status status)
        : m_type(type), m_inspect(inspect), m_message(std::move(message)), m_prefix(prefix), m_status(status)
    {
    }

    const char *m_type;
    Inspect m_inspect;
    QString m_message;
    bool m_prefix;
    Status m_status;
    QString m_textForm;
};

// What a failure inside the operation becomes (the connection form): given
// the failure the request core raised, the one the caller gets.
using Connection = std::function<Failure(const Failure &raw)>;
// What a refused reply becomes (the refusal form), given its body and the
// operation's connection form.
using Refusal = std::function<Failure(Body body, const Connection &connection)>;

// Connection forms.
Connection unguarded();
// ApiException "<prefix><text form of the failure>", without status.
Connection guarded(QString prefix);
// Only a transport failure becomes ApiException "<prefix><its message>".
Connection transportGuarded(QString prefix);
// Every failure becomes PlainException "<prefix><text form of the failure>"
// (Guard::wrapAllPlain).
Connection plainGuarded(QString prefix);

// Refusal forms of the layer's ApiException, with the reply's status.
Refusal fixed(QString text);                  // the text; the body is not read
Refusal layer(QString text);                  // text, one stop, " Resposta: ", message or body
Refusal messageOr(QString text);              // the message, the text without one
Refusal message();                            // the message, which must be there
Refusal plain(QString text);                  // PlainException, no status
Refusal plainMessageOr(QString text);         // PlainException: the text message, else the text
Refusal plainMessageOrText(QString text);     // the same, a body that is not JSON giving the text
Refusal plainWithStatus(QString text);        // PlainException: the text and the status number
// PlainException: the text, the status number, ", Corpo: " and the body.
Refusal plainWithStatusAndBody(QString text);
// A fixed refusal that the connection form re-words too (Guard::wrapAll):
// ApiException "<prefix>Erro <status>: <text>", without status.
Refusal wrappedFixed(QString prefix, QString text);
// A message-or-text refusal that the connection form re-words too
// (Guard::wrapAll): ApiException "<prefix>Erro <status>: <message or text>",
// without status; a body that does not read fails as the connection form says.
Refusal wrappedMessageOr(QString prefix, QString text);
// Any form whose failure is the same whatever the body.
Refusal always(Failure failure);
// A refusal that the connection form then re-words like any other failure
// (Guard::wrapAll, Guard::wrapAllPlain).
Refusal reworded(Refusal refusal);

// The headers an operation sends.
enum class Sent {
    TokenAndJson,   // the bearer token and the JSON content type
    Multipart,      // the bearer token and a multipart content type; the body is not compared
    Nothing,        // neither a token nor a content type
};

// One operation of a client and what it sends.
struct Operation {
    const char *name;
    std::function<QCoro::Task<void>()> start;   // the operation, its result dropped
    QByteArray method;
    QString path;          // as received
    QString query;         // as received, decoded; empty: none
    int accepted;
    QByteArray okReply;    // a reply the operation reads, for the accepted status
    QByteArray sentBody;   // exactly; empty: no body
    Refusal refusal;
    Connection connection = unguarded();
    Sent sent = Sent::TokenAndJson;
    // A success status the operation refuses; 0: 201, or 200 when 201 is
    // the accepted one.
    int refusedSuccess = 0;
};

// The rows: for every operation, accepted; refused with a message at another
// success status and at each of `refusalStatuses`; refused at the first of
// them with each body without a usable message; no connection; dropped.
void addRows(const QList<Operation> &operations, const QList<int> &refusalStatuses);
// Runs the current row against the backend; `token` is the stored sign-in.
void run(const QList<Operation> &operations, FakeBackend &backend, const QString &token);

// Drops a task's result.
template<typename T>
QCoro::Task<void> discard(QCoro::Task<T> task)
{
    co_await std::move(task);
}

} // namespace Contract
