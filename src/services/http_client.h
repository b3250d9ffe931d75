#pragma once

#include "utils/json.h"

#include <QByteArray>
#include <QCoroTask>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <optional>

// Header name to value, as ApiHelper::getHeaders gives them.
using Headers = QMap<QString, QString>;

// A reply that reached us with an HTTP status. Transport failures never
// produce one: they throw ClientException.
struct HttpReply {
    int status = 0;
    QByteArray body;
    QByteArray contentType;

    // The body decoded strictly as UTF-8 (FormatException on bad bytes).
    QString bodyUtf8() const;
    // The body decoded by the character set the Content-Type names; without
    // one, UTF-8 for a JSON reply and Latin-1 for anything else.
    QString bodyByCharset() const;
};

// One file attached to a multipart request.
struct FilePart {
    QString field;       // the part's name
    QString localPath;   // where the content is read from
    QString fileName;    // the part's file name
    QByteArray contentType = QByteArrayLiteral("application/octet-stream");
};

// The request core every backend client uses. One shared network manager,
// no retries, no time-outs, no cache, nothing cancelled when a screen closes.
namespace Http {

// Base address plus a path written literally (it may carry a query).
QUrl apiUrl(const QString &pathAndQuery);
// Base address plus a path and a map of query parameters (URL-encoded).
QUrl apiUrl(const QString &path, const QUrlQuery &query);
// Percent-encodes a value typed by a user as one path segment.
QString pathSegment(const QString &value);

QCoro::Task<HttpReply> get(QUrl url, Headers headers);
QCoro::Task<HttpReply> post(QUrl url, Headers headers, QByteArray body);
QCoro::Task<HttpReply> put(QUrl url, Headers headers, QByteArray body);
QCoro::Task<HttpReply> patch(QUrl url, Headers headers, QByteArray body);
QCoro::Task<HttpReply> deleteResource(QUrl url, Headers headers, std::optional<QByteArray> body = std::nullopt);
QCoro::Task<HttpReply> send(QByteArray method, QUrl url, Headers headers, std::optional<QByteArray> body);

// How a reply is carried, beyond its method, address, headers and body.
struct Transfer {
    // Bytes received and the total (-1 while the reply does not tell its size).
    using Progress = std::function<void(qint64 received, qint64 total)>;

    // A GET answered from the network manager's disk cache while it holds an
    // entry that has not expired (only pictures are kept there: see
    // NetworkImageLoader::installDiskCache).
    bool preferCache = false;
    // Follows the reply's bytes as they arrive.
    Progress onProgress;
};
QCoro::Task<HttpReply> send(QByteArray method, QUrl url, Headers headers, std::optional<QByteArray> body,
                            Transfer transfer);
// Multipart POST with text fields and at most one file part (after the
// fields). The given headers are sent except Content-Type, which the
// multipart body sets.
QCoro::Task<HttpReply> postMultipart(QUrl url, Headers headers, std::optional<FilePart> file,
                                     QList<std::pair<QString, QString>> fields = {});

// True when the address is on the backend's own origin (scheme, host, port):
// only those requests may carry the bearer token.
bool isBackendOrigin(const QUrl &url);

} // namespace Http

// A reply body read as JSON: strict UTF-8, then JSON (FormatException).
Json parseJsonUtf8(const QByteArray &bytes);

// "ClientException em <operação>: <erro>" / "Erro inesperado em <operação>: <erro>"
void logClientFailure(const QString &operation, const std::exception &e);
void logUnexpectedFailure(const QString &operation, const std::exception &e);
