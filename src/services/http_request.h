#pragma once

#include "models/json_read.h"
#include "models/local_zone.h"
#include "services/http_client.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <exception>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

// The one request step of the backend clients. A client declares each of its
// operations once, as an Endpoint (method, path, accepted statuses, what a
// refused status becomes, what any other failure becomes), and each call
// binds it to a base address, path arguments, a query and a body:
//
//     const Http::Endpoint kDelete("DELETE", "/api/manuals/%1", 200, Refuse::fixed("Falha ao excluir manual."));
//     QCoro::Task<void> Client::deleteManual(int id) const { return Http::perform(kDelete.at(m_baseUrl, id)); }
//
// The step reads the headers (ApiHelper::getHeaders, only the content type, or none),
// sends, accepts only the endpoint's statuses, hands a refused reply to the
// refusal form and reads an accepted one; every failure on the way goes
// through the endpoint's connection form.
//
// A file the backend names (a picture, a PDF) has a full address of its own,
// which may be on another host. Its endpoint declares no path and is bound to
// that address with `to(url)`; it sends the stored token alone, and only to
// the backend's own origin:
//
//     const Http::Endpoint kFile("GET", QString(), 200, Refuse::plainStatusText("Falha ao baixar (status %1)."));
//     Http::Request r = kFile.withTokenOnly().to(FileAddress::resolve(address));
//     const HttpReply reply = co_await Http::exchange(std::move(r));
namespace Http {

// What a refused status becomes. The form always throws; `text` is the
// endpoint's own text (a fixed message, a prefix or a fallback).
struct Refusal {
    using Form = void (*)(const HttpReply &reply, const QString &text);
    Form form = nullptr;
    QString text;
};

// What a failure inside the step becomes: a transport failure, a refusal, a
// reply that cannot be read. Without a form the step is unguarded and every
// failure reaches the caller as it is.
struct Connection {
    // Called while the failure is being handled; always throws (the failure
    // re-worded, or itself).
    using Form = void (*)(std::exception_ptr failure, const Connection &connection);

    Connection() = default;
    Connection(Form form, QString text, QString operation = {})
        : form(form), text(std::move(text)), operation(std::move(operation))
    {
    }

    Form form = nullptr;
    QString text;            // the form's prefix or fixed text
    QString operation;       // the operation's name in the debug log; empty: no log line
    bool coversHeaders = true;

    // Reading the stored token happens before the guard: a failing store
    // reaches the caller as it is.
    Connection exceptHeaders() const
    {
        Connection c = *this;
        c.coversHeaders = false;
        return c;
    }
};

class Request;

// Sends the request with the given headers; the reply when its status is
// accepted, otherwise the endpoint's refusal.
QCoro::Task<HttpReply> sendAccepted(Request request, Headers headers);

class Endpoint {
public:
    // `path` follows the base address literally and may carry a query; "%1",
    // "%2" … stand for the call's path arguments.
    Endpoint(QByteArray method, QString path, int accepted, Refusal refusal, Connection connection = {});

    // Replaces the accepted statuses; an empty list accepts every status
    // (the reader judges the reply).
    Endpoint accepting(QList<int> statuses) const;
    // Sends only the content type, never the stored token.
    Endpoint withoutToken() const;
    // Sends the stored token alone, no content type (a download has no
    // body), and reads it only when the address is on the backend's own
    // origin.
    Endpoint withTokenOnly() const;
    // Sends no header of ours at all: neither the stored token nor a content
    // type (the network layer's own remain).
    Endpoint withoutHeaders() const;

    // One call on the given base address.
    template<typename... Args>
    Request at(const QString &base, const Args &...pathArgs) const;
    // One call on the base address of the moment (ApiConstants).
    template<typename... Args>
    Request now(const Args &...pathArgs) const;
    // One call on a full address, used as it is (a file the backend names,
    // FileAddress::resolve). Such an endpoint declares an empty path.
    Request to(QUrl url) const;

    const QByteArray &method() const { return m_method; }
    const QString &path() const { return m_path; }
    bool accepts(int status) const { return m_accepted.isEmpty() || m_accepted.contains(status); }
    const Refusal &refusal() const { return m_refusal; }
    const Connection &connection() const { return m_connection; }
    bool sendsToken() const
    {
        return m_headers == HeaderSet::ContentTypeAndToken || m_headers == HeaderSet::TokenOnly;
    }

    // What the step sends as headers.
    enum class HeaderSet {
        ContentTypeAndToken,   // ApiHelper::getHeaders
        ContentTypeOnly,       // withoutToken()
        TokenOnly,             // withTokenOnly()
        None,                  // withoutHeaders()
    };
    HeaderSet headerSet() const { return m_headers; }

private:
    Request bind(const QString &base, const QStringList &pathArgs) const;
    static QString text(int value) { return QString::number(value); }
    static QString text(const QString &value) { return value; }

    QByteArray m_method;
    QString m_path;
    QList<int> m_accepted;
    Refusal m_refusal;
    Connection m_connection;
    HeaderSet m_headers = HeaderSet::ContentTypeAndToken;
};

// One call of an endpoint: its address and body.
class Request {
public:
    Request(Endpoint endpoint, QUrl url) : m_endpoint(std::move(endpoint)), m_url(std::move(url)) {}

    // The query's items in their order (nothing when empty).
    Request &&withQuery(const QUrlQuery &query) &&;
    // A JSON body, sent as UTF-8.
    Request &&withJson(Json body) &&;
    // A JSON body built inside the guard, for bodies whose building can fail.
    Request &&withJsonFrom(std::function<Json()> build) &&;
    // A multipart body with one file part and optional text fields.
    Request &&withFile(FilePart file, QList<std::pair<QString, QString>> fields = {}) &&;
    // A multipart body of text fields and at most one file part.
    Request &&withForm(QList<std::pair<QString, QString>> fields, std::optional<FilePart> file) &&;
    // A GET answered from the network manager's disk cache while it holds an
    // unexpired entry (Transfer::preferCache).
    Request &&preferringCache() &&;
    // Reports the reply's bytes as they arrive (received, total or -1).
    Request &&withProgress(Transfer::Progress onProgress) &&;

    const Endpoint &endpoint() const { return m_endpoint; }
    const QUrl &url() const { return m_url; }

private:
    friend QCoro::Task<HttpReply> sendAccepted(Request request, Headers headers);

    Endpoint m_endpoint;
    QUrl m_url;
    std::optional<Json> m_json;
    std::function<Json()> m_buildJson;
    bool m_multipart = false;
    std::optional<FilePart> m_file;
    QList<std::pair<QString, QString>> m_fields;
    Transfer m_transfer;
};

template<typename... Args>
Request Endpoint::at(const QString &base, const Args &...pathArgs) const
{
    return bind(base, QStringList{text(pathArgs)...});
}

QString currentBase();

template<typename... Args>
Request Endpoint::now(const Args &...pathArgs) const
{
    return at(currentBase(), pathArgs...);
}

namespace Step {

// The headers of the endpoint's set for a call to `url`.
QCoro::Task<Headers> headersFor(Endpoint::HeaderSet set, QUrl url);
[[noreturn]] void fail(const Connection &connection, std::exception_ptr failure);

template<typename T>
struct Awaited {
    using type = T;
};
template<typename T>
struct Awaited<QCoro::Task<T>> {
    using type = T;
};
template<typename T>
inline constexpr bool isTask = false;
template<typename T>
inline constexpr bool isTask<QCoro::Task<T>> = true;

// A reader takes the whole reply, or the body as JSON (strict UTF-8).
template<typename Read, bool = std::is_invocable_v<Read, const HttpReply &>>
struct ReadOf {
    using type = std::invoke_result_t<Read, const HttpReply &>;
};
template<typename Read>
struct ReadOf<Read, false> {
    using type = std::invoke_result_t<Read, const Json &>;
};
template<typename Read>
using ReadType = typename ReadOf<Read>::type;

// A reader that is not a coroutine reads with the local zone looked up once
// for the whole reply (LocalZone), not once per record.
template<typename Read>
ReadType<Read> apply(Read &read, const HttpReply &reply)
{
    [[maybe_unused]] std::optional<LocalZone> zone;
    if constexpr (!isTask<ReadType<Read>>)
        zone.emplace();
    if constexpr (std::is_invocable_v<Read, const HttpReply &>)
        return read(reply);
    else
        return read(parseJson(reply.bodyUtf8()));
}

} // namespace Step

// The accepted reply, read by `read`: a function of the whole reply
// (`const HttpReply &`) or of its body as JSON, decoded strictly as UTF-8
// (`const Json &`). A reader may be a coroutine; it runs inside the guard.
template<typename Read>
auto fetch(Request request, Read read) -> QCoro::Task<typename Step::Awaited<Step::ReadType<Read>>::type>
{
    const Connection guard = request.endpoint().connection();
    const Endpoint::HeaderSet headerSet = request.endpoint().headerSet();
    const QUrl url = request.url();
    Headers headers;
    if (!guard.coversHeaders)
        headers = co_await Step::headersFor(headerSet, url);
    try {
        if (guard.coversHeaders)
            headers = co_await Step::headersFor(headerSet, url);
        const HttpReply reply = co_await sendAccepted(std::move(request), std::move(headers));
        if constexpr (Step::isTask<Step::ReadType<Read>>)
            co_return co_await Step::apply(read, reply);
        else
            co_return Step::apply(read, reply);
    } catch (...) {
        Step::fail(guard, std::current_exception());
    }
}

// The accepted reply itself.
QCoro::Task<HttpReply> exchange(Request request);
// The accepted reply, its body not read.
QCoro::Task<void> perform(Request request);

// A reader of the body as JSON decoded by the character set the reply declares
// (HttpReply::bodyByCharset: a JSON reply without one is UTF-8), for the
// clients whose replies may come in another character set; the JSON goes to
// `read`.
//
//     co_return co_await Http::fetch(kItems.now(id), Http::byCharset(&InfoItems::listFromJson));
template<typename Read>
auto byCharset(Read read)
{
    return [read](const HttpReply &reply) { return read(parseJson(reply.bodyByCharset())); };
}

// A reader of a JSON array whose every element `read` reads; `what` names the
// list in a decoding error.
template<typename Record>
auto listOf(Record (*read)(const Json &), std::string_view what)
{
    return [read, what](const Json &json) { return JsonRead::list(json, what, read); };
}

} // namespace Http

// The refusal forms of the request core.
namespace Refuse {

// ApiHelper::handleError: the text, ". Resposta: " and the reply's `message`
// (or its whole body); with the status.
Http::Refusal layer(QString text);
// ApiException with the text and the status; the body is not read.
Http::Refusal fixed(QString text);
// ApiException with the reply's `message`, or the text when it has none
// (absent or null); with the status. A body that is not a JSON object, or a
// `message` that is not a text, fails as it is read.
Http::Refusal messageOr(QString text);
// ApiException with the reply's `message`, which must be a text.
Http::Refusal message();
// PlainException ("Exception: …") with the text.
Http::Refusal plain(QString text);
// PlainException with the reply's `message` when the body is an object
// holding a text `message`, else with the text. A body that is not JSON fails
// as it is read.
Http::Refusal plainMessageOr(QString text);
// The same, except that a body that is not JSON gives the text too.
Http::Refusal plainMessageOrText(QString text);
// PlainException with the text followed by the status number; the body is
// not read.
Http::Refusal plainWithStatus(QString text);
// PlainException with the text, its "%1" replaced by the status number; the
// body is not read.
Http::Refusal plainStatusText(QString text);
// PlainException with the text, the status number, ", Corpo: " and the
// reply's body as text (by its declared character set; bytes that do not
// decode are replaced).
Http::Refusal plainWithStatusAndBody(QString text);

} // namespace Refuse
