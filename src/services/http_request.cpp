/*
 * Binds constant Endpoint descriptions to addresses, sends the resulting requests and turns
 * refused statuses into exceptions. The with... methods of Request add query, body or transfer
 * options; sendAccepted then sends it and checks the status against the endpoint's accepted list.
 * On a refusal it calls the function held in the endpoint's Refusal, and the Refuse functions at
 * the end pair those functions with their texts. Step::fail plays the same part for a captured
 * exception and a Connection.
 */
#include "services/http_request.h"

#include "services/api_exception.h"
#include "services/api_helper.h"
#include "utils/api_constants.h"

namespace Http {

Endpoint::Endpoint(QByteArray method, QString path, int accepted, Refusal refusal, Connection connection)
    : m_method(std::move(method)), m_path(std::move(path)), m_accepted{accepted}, m_refusal(std::move(refusal)),
      m_connection(std::move(connection))
{
}

// Returns a changed copy, so a constant endpoint stays as it was. The list replaces the status
// given to the constructor, which must be repeated here if it should still be accepted.
Endpoint Endpoint::accepting(QList<int> statuses) const
{
    Endpoint e = *this;
    e.m_accepted = std::move(statuses);
    return e;
}

Endpoint Endpoint::withoutToken() const
{
    Endpoint e = *this;
    e.m_headers = HeaderSet::ContentTypeOnly;
    return e;
}

Endpoint Endpoint::withoutHeaders() const
{
    Endpoint e = *this;
    e.m_headers = HeaderSet::None;
    return e;
}

Endpoint Endpoint::withTokenOnly() const
{
    Endpoint e = *this;
    e.m_headers = HeaderSet::TokenOnly;
    return e;
}

Request Endpoint::to(QUrl url) const
{
    // The given address is used whole and m_path is not appended, so only an endpoint with an
    // empty path fits. The assertion is checked in debug builds only.
    Q_ASSERT(m_path.isEmpty());
    return Request(*this, std::move(url));
}

// "%n" is replaced in one pass, so an argument holding "%2" stays as it is.
Request Endpoint::bind(const QString &base, const QStringList &pathArgs) const
{
    QString path;
    path.reserve(m_path.size());
    for (qsizetype i = 0; i < m_path.size(); ++i) {
        const QChar c = m_path.at(i);
        if (c == QLatin1Char('%') && i + 1 < m_path.size() && m_path.at(i + 1).isDigit()) {
            const int index = m_path.at(i + 1).digitValue() - 1;
            // A number without an argument stays literal: with one argument "%1" is replaced,
            // while the "%2" in "%20" asks for a second and is kept. "%0" gives index -1 and is
            // kept too.
            if (index >= 0 && index < pathArgs.size()) {
                path += pathArgs.at(index);
                // Skips the digit; the loop's own step has covered only the percent sign.
                ++i;
                continue;
            }
        }
        path += c;
    }
    return Request(*this, QUrl(base + path, QUrl::TolerantMode));
}

QString currentBase() { return ApiConstants::baseUrl(); }

// Like the other with... methods, works on a temporary and returns a reference to it, so the chain
// must be passed on or moved into a Request within the same statement.
Request &&Request::withQuery(const QUrlQuery &query) &&
{
    if (!query.isEmpty())
        m_url.setQuery(query);
    return std::move(*this);
}

Request &&Request::withJson(Json body) &&
{
    m_json = std::move(body);
    return std::move(*this);
}

// The builder is only stored here and runs in sendAccepted, so what it throws surfaces when the
// request is carried out. It takes precedence over a body set by withJson.
Request &&Request::withJsonFrom(std::function<Json()> build) &&
{
    m_buildJson = std::move(build);
    return std::move(*this);
}

Request &&Request::withFile(FilePart file, QList<std::pair<QString, QString>> fields) &&
{
    return std::move(*this).withForm(std::move(fields), std::move(file));
}

Request &&Request::withForm(QList<std::pair<QString, QString>> fields, std::optional<FilePart> file) &&
{
    // A flag of its own, because a form without a file is still multipart. Such a request goes out
    // as POST through postMultipart and any JSON body is ignored.
    m_multipart = true;
    m_file = std::move(file);
    m_fields = std::move(fields);
    return std::move(*this);
}

Request &&Request::preferringCache() &&
{
    m_transfer.preferCache = true;
    return std::move(*this);
}

Request &&Request::withProgress(Transfer::Progress onProgress) &&
{
    m_transfer.onProgress = std::move(onProgress);
    return std::move(*this);
}

// Returns the reply only when its status is accepted; a refused one ends in an exception.
QCoro::Task<HttpReply> sendAccepted(Request request, Headers headers)
{
    HttpReply reply;
    if (request.m_multipart) {
        reply = co_await postMultipart(request.m_url, std::move(headers), request.m_file, request.m_fields);
    } else {
        std::optional<QByteArray> body;
        if (request.m_buildJson)
            body = encodeJson(request.m_buildJson());
        else if (request.m_json)
            body = encodeJson(*request.m_json);
        reply = co_await send(request.m_endpoint.method(), request.m_url, std::move(headers), std::move(body),
                              std::move(request.m_transfer));
    }
    if (!request.m_endpoint.accepts(reply.status)) {
        const Refusal &refusal = request.m_endpoint.refusal();
        // The form normally throws its own exception. The throw below covers a missing form and
        // also one that returns, so a refused reply never gets through.
        if (refusal.form)
            refusal.form(reply, refusal.text);
        throw ApiException(refusal.text, reply.status);
    }
    co_return reply;
}

namespace Step {

// Chooses the headers for an endpoint. TokenOnly leaves the switch so that the origin is checked
// before the token is read; it then takes the full set and removes Content-Type.
QCoro::Task<Headers> headersFor(Endpoint::HeaderSet set, QUrl url)
{
    switch (set) {
    case Endpoint::HeaderSet::ContentTypeAndToken:
        co_return co_await ApiHelper::getHeaders();
    case Endpoint::HeaderSet::ContentTypeOnly:
        co_return ApiHelper::contentTypeOnly();
    case Endpoint::HeaderSet::None:
        co_return Headers{};
    case Endpoint::HeaderSet::TokenOnly:
        break;
    }
    // The token is not even read for another host.
    if (!isBackendOrigin(url))
        co_return Headers{};
    Headers headers = co_await ApiHelper::getHeaders();
    headers.remove(QStringLiteral("Content-Type"));
    co_return headers;
}

// The connection's form may throw a replacement; if there is none or it returns, the original
// exception goes on with its type intact.
void fail(const Connection &connection, std::exception_ptr failure)
{
    if (connection.form)
        connection.form(failure, connection);
    std::rethrow_exception(failure);
}

} // namespace Step

QCoro::Task<HttpReply> exchange(Request request)
{
    // The reader hands the reply back as it is, for callers that want the status or raw body.
    return fetch(std::move(request), [](const HttpReply &reply) { return reply; });
}

QCoro::Task<void> perform(Request request) { co_await exchange(std::move(request)); }

} // namespace Http

namespace Refuse {

namespace {

void layerForm(const HttpReply &reply, const QString &text) { ApiHelper::handleError(reply, text); }

void fixedForm(const HttpReply &reply, const QString &text) { throw ApiException(text, reply.status); }

// The parse is not caught, so a body that is not valid JSON ends in FormatException; the text
// stands in only when optionalString gives no message.
void messageOrForm(const HttpReply &reply, const QString &text)
{
    const Json json = parseJsonUtf8(reply.body);
    JsonRead::object(json, "resposta");
    throw ApiException(JsonRead::optionalString(json, "message").value_or(text), reply.status);
}

void messageForm(const HttpReply &reply, const QString &)
{
    const Json json = parseJsonUtf8(reply.body);
    JsonRead::object(json, "resposta");
    throw ApiException(JsonRead::requireString(json, "message"), reply.status);
}

void plainForm(const HttpReply &, const QString &text) { throw PlainException(text); }

void plainMessageOrForm(const HttpReply &reply, const QString &text)
{
    const Json json = parseJsonUtf8(reply.body);
    // JSON that is not an object, or whose message is absent or not a string, falls through to the
    // text.
    if (json.is_object()) {
        const auto it = json.find("message");
        if (it != json.end() && it->is_string())
            throw PlainException(qstr(it->get<std::string>()));
    }
    throw PlainException(text);
}

void plainMessageOrTextForm(const HttpReply &reply, const QString &text)
{
    Json json;
    try {
        // Parsed here only to learn whether the body is JSON at all; if not, the text is used. The
        // call after the catch parses again, outside the try so that its own exception cannot be
        // caught here.
        json = parseJsonUtf8(reply.body);
    } catch (const std::exception &) {
        throw PlainException(text);
    }
    plainMessageOrForm(reply, text);
}

void plainWithStatusForm(const HttpReply &reply, const QString &text)
{
    throw PlainException(text + QString::number(reply.status));
}

// The status takes the place of "%1" inside the text, where plainWithStatusForm appends it.
void plainStatusTextForm(const HttpReply &reply, const QString &text) { throw PlainException(text.arg(reply.status)); }

void plainWithStatusAndBodyForm(const HttpReply &reply, const QString &text)
{
    QString body;
    try {
        body = reply.bodyByCharset();
    } catch (const std::exception &) {
        // When strict decoding fails, a lenient UTF-8 reading with replacement characters still
        // lets the status and body reach the message, as in "<text>500, Corpo: <body>".
        body = QString::fromUtf8(reply.body);
    }
    throw PlainException(text + QString::number(reply.status) + QStringLiteral(", Corpo: ") + body);
}

} // namespace

// Each factory pairs a form with the text that sendAccepted later passes back to it; message()
// leaves the text empty because its form ignores it.
Http::Refusal layer(QString text) { return {&layerForm, std::move(text)}; }
Http::Refusal fixed(QString text) { return {&fixedForm, std::move(text)}; }
Http::Refusal messageOr(QString text) { return {&messageOrForm, std::move(text)}; }
Http::Refusal message() { return {&messageForm, {}}; }
Http::Refusal plain(QString text) { return {&plainForm, std::move(text)}; }
Http::Refusal plainMessageOr(QString text) { return {&plainMessageOrForm, std::move(text)}; }
Http::Refusal plainMessageOrText(QString text) { return {&plainMessageOrTextForm, std::move(text)}; }
Http::Refusal plainWithStatus(QString text) { return {&plainWithStatusForm, std::move(text)}; }
Http::Refusal plainStatusText(QString text) { return {&plainStatusTextForm, std::move(text)}; }
Http::Refusal plainWithStatusAndBody(QString text) { return {&plainWithStatusAndBodyForm, std::move(text)}; }

} // namespace Refuse
