/*
 * Sends HTTP requests through the shared network manager and turns each outcome into an HttpReply
 * or an exception. The verb functions go through send, which chooses between a cacheable GET, a
 * body that is sent once and a plain custom request; postMultipart builds its form itself. Both
 * paths filter their headers in makeRequest and end in finish, which waits for the reply and
 * separates transport failures from replies with a status. An HTTP error status is not a failure
 * here: it comes back as an ordinary HttpReply for the caller to judge.
 */
#include "services/http_client.h"

#include "platform/platform_services.h"
#include "utils/api_constants.h"
#include "utils/errors.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QFile>
#include <QHttpMultiPart>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <memory>

Q_LOGGING_CATEGORY(lcHttp, "varena.http")

namespace {

// Deletes through the event loop: the coroutine can be resumed from the reply's own finished
// signal, where deleting the reply at once would destroy an object still in use.
struct LaterDeleter {
    void operator()(QObject *o) const { o->deleteLater(); }
};

// Transport-level failures: no usable HTTP reply, even if headers arrived
// (network and proxy errors, a broken protocol exchange). Qt also reports
// some plain HTTP statuses as protocol errors (400 as
// ProtocolInvalidOperationError): those are replies, not failures.
bool isTransportError(QNetworkReply::NetworkError error)
{
    const int code = static_cast<int>(error);
    // Codes 1 to 199 are Qt's network and proxy errors. A 404 is reported as ContentNotFoundError
    // (203), outside the range, so it stays a reply.
    return (code >= 1 && code < 200) || error == QNetworkReply::ProtocolUnknownError
        || error == QNetworkReply::ProtocolFailure;
}

// A request body that can be read once only. Qt's HTTP layer sends a
// request again, once, when its connection closes before any byte of the
// reply, rewinding the body first; with this body the rewind fails and the
// request ends in ContentReSendError instead. The first send never rewinds.
class SentOnceBody : public QIODevice {
public:
    explicit SentOnceBody(QByteArray bytes, QObject *parent = nullptr) : QIODevice(parent), m_bytes(std::move(bytes))
    {
        // Unbuffered, so QIODevice keeps no second copy of the bytes and each read goes straight
        // to readData.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // Random access lets Qt take the length from size(). A sequential device without a known
    // length would be buffered by Qt first, and that buffer could be rewound.
    bool isSequential() const override { return false; }
    qint64 size() const override { return m_bytes.size(); }
    bool reset() override { return false; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Copies what is left from the current position, at most maxSize: with 10 bytes, position
        // 8 and maxSize 4, n is 2. At the end n is 0 and the read returns 0.
        const qint64 n = std::min(maxSize, m_bytes.size() - pos());
        if (n <= 0)
            return n < 0 ? -1 : 0;
        std::memcpy(data, m_bytes.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_bytes;
};

// GET, HEAD, PUT, DELETE, OPTIONS and TRACE may be repeated without harm
// (RFC 9110 9.2.2): the network layer may resend them. Any other method is
// sent once.
bool isIdempotent(const QByteArray &method)
{
    // The method is compared in upper case, so "put" counts as PUT. POST and PATCH are not listed
    // and therefore take the once-only path in send.
    static const QByteArrayList idempotent{"GET", "HEAD", "PUT", "DELETE", "OPTIONS", "TRACE"};
    return idempotent.contains(method.toUpper());
}

// The text of a connection closed before the reply, as Qt's HTTP layer words
// it when it gives up on its own.
QString connectionClosedText() { return QCoreApplication::translate("QHttp", "Connection closed"); }

// Copies the caller's headers into the request, except two matched without regard to case:
// Content-Type for a multipart form, whose boundary only Qt knows, and Authorization when the
// address is not on the backend's origin.
QNetworkRequest makeRequest(const QUrl &url, const Headers &headers, bool multipart)
{
    QNetworkRequest request(url);
    const bool sameOrigin = Http::isBackendOrigin(url);
    for (auto it = headers.cbegin(); it != headers.cend(); ++it) {
        if (multipart && it.key().compare(QLatin1String("Content-Type"), Qt::CaseInsensitive) == 0)
            continue;
        // The token never leaves the backend's own host.
        if (!sameOrigin && it.key().compare(QLatin1String("Authorization"), Qt::CaseInsensitive) == 0)
            continue;
        request.setRawHeader(it.key().toUtf8(), it.value().toUtf8());
    }
    return request;
}

// Takes ownership of the reply and gives its status, body and content type. The method is used
// only for the log.
QCoro::Task<HttpReply> finish(QNetworkReply *raw, QByteArray method)
{
    std::unique_ptr<QNetworkReply, LaterDeleter> reply(raw);
    if (!reply->isFinished())
        co_await reply.get();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Tested before the general case because ContentReSendError lies outside the range of
    // isTransportError; the missing status would still raise ClientException below, but with Qt's
    // resend wording instead of "Connection closed".
    if (reply->error() == QNetworkReply::ContentReSendError && !status.isValid()) {
        // A write whose connection closed before the reply, not sent again.
        qCDebug(lcHttp) << method << reply->url().toString(QUrl::RemoveQuery)
                        << "connection closed before the reply; not sent again";
        throw ClientException(connectionClosedText());
    }
    // A reply without a status is a failure whatever its error code, since HttpReply promises an
    // HTTP status.
    if (isTransportError(reply->error()) || !status.isValid()) {
        // The query is removed from the logged address, which keeps typed search values and other
        // parameters out of the log.
        qCDebug(lcHttp) << method << reply->url().toString(QUrl::RemoveQuery) << "transport failure:"
                        << reply->errorString();
        throw ClientException(reply->errorString());
    }
    HttpReply result;
    result.status = status.toInt();
    result.body = reply->readAll();
    result.contentType = reply->rawHeader("Content-Type");
    qCDebug(lcHttp) << method << reply->url().toString(QUrl::RemoveQuery) << result.status;
    co_return result;
}

// Makes a value fit between the quotes of a Content-Disposition header: a"b.pdf becomes a%22b.pdf.
// A raw quote would end the value early, and a raw line break would end the header line.
QString escapeQuoted(QString value)
{
    value.replace(QLatin1Char('"'), QLatin1String("%22"));
    value.replace(QLatin1Char('\r'), QLatin1String("%0D"));
    value.replace(QLatin1Char('\n'), QLatin1String("%0A"));
    return value;
}

QString decodeStrict(QStringDecoder &decoder, const QByteArray &bytes)
{
    // decode() converts lazily, so storing the result in a QString is what runs the conversion;
    // hasError() means something only after that. The callers' Stateless flag also makes a
    // sequence cut off at the end of the body an error.
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        throw FormatException(QString::fromUtf16(kInvalidReply) + QStringLiteral(": sequência de bytes inválida para %1")
                                  .arg(QString::fromLatin1(decoder.name())));
    return text;
}

} // namespace

QString HttpReply::bodyUtf8() const
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    return decodeStrict(decoder, body);
}

// The first charset parameter decides and an unknown name throws FormatException, with no fall
// back to the defaults below. For text/html; charset="utf-8" the loop skips the media type and
// decodes as utf-8.
QString HttpReply::bodyByCharset() const
{
    const QList<QByteArray> params = contentType.split(';');
    const QByteArray mediaType = params.value(0).trimmed().toLower();
    for (qsizetype i = 1; i < params.size(); ++i) {
        const QByteArray param = params.at(i).trimmed();
        const qsizetype eq = param.indexOf('=');
        if (eq < 0 || param.left(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray name = param.mid(eq + 1).trimmed();
        // Strips a matching pair of quotes; the size check keeps a lone quote from passing as both
        // the opening and the closing one.
        if (name.size() >= 2 && name.startsWith('"') && name.endsWith('"'))
            name = name.mid(1, name.size() - 2);
        QStringDecoder decoder(name.constData(), QStringDecoder::Flag::Stateless);
        if (!decoder.isValid())
            throw FormatException(QString::fromUtf16(kInvalidReply) + QStringLiteral(": conjunto de caracteres desconhecido: %1")
                                      .arg(QString::fromLatin1(name)));
        return decodeStrict(decoder, body);
    }
    // Only the exact type application/json defaults to UTF-8. Latin-1 maps every byte to a
    // character, so the last return cannot fail on the body's content.
    if (mediaType == "application/json")
        return bodyUtf8();
    return QString::fromLatin1(body);
}

namespace Http {

QUrl apiUrl(const QString &pathAndQuery) { return QUrl(ApiConstants::baseUrl() + pathAndQuery, QUrl::TolerantMode); }

QUrl apiUrl(const QString &path, const QUrlQuery &query)
{
    QUrl url = apiUrl(path);
    // setQuery replaces a query already written in the path, so an empty one is skipped and leaves
    // that query in place.
    if (!query.isEmpty())
        url.setQuery(query);
    return url;
}

// A slash is encoded too: "a/b" becomes "a%2Fb" and stays one segment.
QString pathSegment(const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

bool isBackendOrigin(const QUrl &url)
{
    const QUrl base(ApiConstants::baseUrl());
    // Scheme and host ignore case. port(-1) gives -1 for an address without a port, so both must
    // omit it or name the same one: an explicit :443 does not match an omitted port.
    return url.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0
        && url.host().compare(base.host(), Qt::CaseInsensitive) == 0
        && url.port(-1) == base.port(-1);
}

QCoro::Task<HttpReply> send(QByteArray method, QUrl url, Headers headers, std::optional<QByteArray> body)
{
    return send(std::move(method), std::move(url), std::move(headers), std::move(body), Transfer{});
}

// A coroutine whose parameters are taken by value, so they stay alive in its frame while finish
// waits.
QCoro::Task<HttpReply> send(QByteArray method, QUrl url, Headers headers, std::optional<QByteArray> body,
                            Transfer transfer)
{
    QNetworkRequest request = makeRequest(url, headers, false);
    QNetworkAccessManager &manager = Platform::network();
    QNetworkReply *reply = nullptr;
    if (transfer.preferCache && method == "GET" && !body) {
        // The manager reads its cache only for a GET of its own: a custom
        // request, even one naming GET, skips the cache and drops the
        // address's entry.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        reply = manager.get(request);
    } else if (!isIdempotent(method)) {
        // A missing body becomes an empty device rather than none, so a POST without content is
        // also sent once.
        auto *once = new SentOnceBody(body.value_or(QByteArray()));
        reply = manager.sendCustomRequest(request, method, once);
        // The manager does not own the device and reads it while the upload runs. Parenting it to
        // the reply, which exists only after the call, keeps it alive that long and then frees it.
        once->setParent(reply);
    } else {
        reply = body ? manager.sendCustomRequest(request, method, *body) : manager.sendCustomRequest(request, method);
    }
    // An empty std::function would throw when called, so it is not connected. With the reply as
    // context, the connection ends when the reply is destroyed.
    if (transfer.onProgress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply, std::move(transfer.onProgress));
    co_return co_await finish(reply, method);
}

QCoro::Task<HttpReply> get(QUrl url, Headers headers)
{
    return send(QByteArrayLiteral("GET"), std::move(url), std::move(headers), std::nullopt);
}

QCoro::Task<HttpReply> post(QUrl url, Headers headers, QByteArray body)
{
    return send(QByteArrayLiteral("POST"), std::move(url), std::move(headers), std::move(body));
}

QCoro::Task<HttpReply> put(QUrl url, Headers headers, QByteArray body)
{
    return send(QByteArrayLiteral("PUT"), std::move(url), std::move(headers), std::move(body));
}

QCoro::Task<HttpReply> patch(QUrl url, Headers headers, QByteArray body)
{
    return send(QByteArrayLiteral("PATCH"), std::move(url), std::move(headers), std::move(body));
}

QCoro::Task<HttpReply> deleteResource(QUrl url, Headers headers, std::optional<QByteArray> body)
{
    return send(QByteArrayLiteral("DELETE"), std::move(url), std::move(headers), std::move(body));
}

QCoro::Task<HttpReply> postMultipart(QUrl url, Headers headers, std::optional<FilePart> file,
                                     QList<std::pair<QString, QString>> fields)
{
    QByteArray content;
    // The file is read whole before any request exists, so an unreadable one throws
    // FileSystemException with nothing sent.
    if (file) {
        QFile source(file->localPath);
        if (!source.open(QIODevice::ReadOnly))
            throw FileSystemException(QStringLiteral("Não foi possível ler o arquivo '%1': %2")
                                          .arg(file->localPath, source.errorString()));
        content = source.readAll();
    }

    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    // The whole form is sent once: its last part reads from a body that
    // cannot be rewound, so the form cannot be either (see SentOnceBody).
    const qsizetype lastField = file ? -1 : fields.size() - 1;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const auto &[name, value] = fields.at(i);
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"%1\"").arg(escapeQuoted(name)));
        // Picks the field that carries the once-only body: with three fields and no file, index 2.
        // With a file lastField is -1, no field matches and the file part takes that role.
        if (i == lastField)
            part.setBodyDevice(new SentOnceBody(value.toUtf8(), multipart));
        else
            part.setBody(value.toUtf8());
        multipart->append(part);
    }
    if (file) {
        QHttpPart filePart;
        filePart.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"; filename=\"%2\"")
                               .arg(escapeQuoted(file->field), escapeQuoted(file->fileName)));
        filePart.setHeader(QNetworkRequest::ContentTypeHeader, file->contentType);
        // setBodyDevice does not take ownership, so the device is made a child of the form.
        filePart.setBodyDevice(new SentOnceBody(std::move(content), multipart));
        multipart->append(filePart);
    }

    const QNetworkRequest request = makeRequest(url, headers, true);
    QNetworkReply *reply = Platform::network().post(request, multipart);
    // Qt reads the form during the upload and does not delete it; as a child of the reply it lives
    // until the reply goes, and its body devices go with it.
    multipart->setParent(reply);
    co_return co_await finish(reply, QByteArrayLiteral("POST"));
}

} // namespace Http

Json parseJsonUtf8(const QByteArray &bytes)
{
    // Wraps the bytes in an otherwise empty HttpReply only to reuse the strict decoding of
    // bodyUtf8.
    HttpReply reply;
    reply.body = bytes;
    return parseJson(reply.bodyUtf8());
}

void logClientFailure(const QString &operation, const std::exception &e)
{
    // noquote() keeps QDebug from putting quotes around the finished message.
    qCDebug(lcHttp).noquote() << QStringLiteral("ClientException em %1: %2").arg(operation, errorDetail(e));
}

void logUnexpectedFailure(const QString &operation, const std::exception &e)
{
    qCDebug(lcHttp).noquote() << QStringLiteral("Erro inesperado em %1: %2").arg(operation, errorDetail(e));
}
