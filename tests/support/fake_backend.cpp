/*
 * Answers HTTP requests inside the test process from a list of declared routes. A request goes
 * through handle(), which records it, works out its reply and either sends it through respond() or
 * stores it with its responder until release(). start() must succeed before the client builds its
 * addresses, since the port is known only then. Requests, routes and held replies live in separate
 * lists, and clearing one leaves the others.
 */
#include "fake_backend.h"

#include "utils/api_constants.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>

FakeBackend::FakeBackend(QObject *parent) : QObject(parent), m_server(std::make_unique<QHttpServer>()) {}

FakeBackend::~FakeBackend() = default;

bool FakeBackend::start()
{
    // No route is registered on the QHttpServer itself, so the missing handler receives every
    // request and the matching stays in handle().
    m_server->setMissingHandler([this](const QHttpServerRequest &request, QHttpServerResponder &&responder) {
        handle(request, std::move(responder));
    });
    // Port 0 lets the system pick a free one; a result of 0 means listening failed, and the base
    // URL is then left as it was.
    m_port = m_server->listen(QHostAddress::LocalHost, 0);
    if (m_port == 0)
        return false;
    ApiConstants::setBaseUrl(baseUrl());
    return true;
}

QString FakeBackend::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

void FakeBackend::on(const QByteArray &method, const QString &path, FakeReply reply)
{
    on(method, path, [reply](const RecordedRequest &) { return reply; });
}

void FakeBackend::on(const QByteArray &method, const QString &path, Handler handler)
{
    // A later declaration of the same route replaces the earlier one.
    m_routes.removeIf([&](const Route &r) { return r.method == method && r.path == path; });
    m_routes.append(Route{method, path, std::move(handler)});
}

void FakeBackend::clearRoutes() { m_routes.clear(); }

void FakeBackend::handle(const QHttpServerRequest &request, QHttpServerResponder &&responder)
{
    RecordedRequest rec;
    switch (request.method()) {
    case QHttpServerRequest::Method::Get: rec.method = "GET"; break;
    case QHttpServerRequest::Method::Post: rec.method = "POST"; break;
    case QHttpServerRequest::Method::Put: rec.method = "PUT"; break;
    case QHttpServerRequest::Method::Delete: rec.method = "DELETE"; break;
    case QHttpServerRequest::Method::Patch: rec.method = "PATCH"; break;
    default: rec.method = "OTHER"; break;
    }
    // The path stays percent-encoded and excludes the query: a request for "/a b?x=1" matches a
    // route declared as "/a%20b".
    rec.path = request.url().path(QUrl::FullyEncoded);
    rec.query = request.query();
    const auto headers = request.headers();
    for (const auto &[name, value] : headers)
        rec.headers.insert(name.toLower(), value);
    rec.body = request.body();
    // Recorded before the handler runs, so unknown and held requests count too.
    m_requests.append(rec);

    FakeReply reply = FakeReply::json(404, R"({"message":"rota desconhecida"})");
    for (const Route &route : std::as_const(m_routes)) {
        if (route.method == rec.method && route.path == rec.path) {
            reply = route.handler(rec);
            break;
        }
    }
    if (m_holding.contains(std::make_pair(rec.method, rec.path))) {
        // The responder can only be moved, so a shared pointer lets Held be copied in a QList.
        m_held.append(Held{std::make_shared<QHttpServerResponder>(std::move(responder)), reply});
        return;
    }
    respond(responder, reply);
}

int FakeBackend::requestCount(const QByteArray &method, const QString &path) const
{
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(),
                             [&](const RecordedRequest &r) { return r.method == method && r.path == path; }));
}

void FakeBackend::hold(const QByteArray &method, const QString &path, bool on)
{
    const auto route = std::make_pair(method, path);
    m_holding.removeAll(route);
    if (on)
        m_holding.append(route);
}

void FakeBackend::release(int index)
{
    if (index < 0 || index >= m_held.size())
        return;
    // Taking it out shifts the later ones down: after release(1), the reply that was at 2 is at 1.
    const Held held = m_held.takeAt(index);
    respond(*held.responder, held.reply);
}

void FakeBackend::respond(QHttpServerResponder &responder, const FakeReply &reply)
{
    if (reply.dropConnection) {
        responder.socket()->abort();
        return;
    }
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(reply.status));
    if (!reply.contentType.isEmpty())
        responder.writeHeader(QByteArrayLiteral("Content-Type"), reply.contentType);
    responder.writeHeader(QByteArrayLiteral("Content-Length"), QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), after which serverPort() gives 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}
