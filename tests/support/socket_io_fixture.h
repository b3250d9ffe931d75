#pragma once

#include "support/devserver_process.h"

#include "services/socket_io_client.h"
#include "utils/json.h"

#include <QDebug>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <memory>
#include <optional>
#include <utility>

// The real-time client's tests: the client is proven against the real
// socket.io server, the development backend run as a child process with its
// test-only namespace "/test" (short heartbeat: ping every 500 ms, 2 s to
// answer). A small in-process WebSocket server covers what a real server
// never sends (broken Engine.IO frames, a handshake that never ends).
namespace SocketIoFixture {

inline Json json(const char *text)
{
    return Json::parse(text);
}

inline QString text(const Json &value)
{
    return QString::fromStdString(value.dump());
}

inline SocketIoOptions testOptions(Json auth = nullptr)
{
    SocketIoOptions options;
    options.nsp = QStringLiteral("/test");
    options.auth = std::move(auth);
    options.reconnectionDelayMs = 100;
    options.reconnectionDelayMaxMs = 400;
    options.connectTimeoutMs = 3000;
    return options;
}

// Everything a client reported, in order.
struct Recorder {
    int connects = 0;
    QList<bool> reconnections;   // the flag of each connection
    QStringList disconnects;
    QList<Json> connectErrors;
    QList<std::pair<QString, Json>> events;

    void attach(SocketIoClient &client)
    {
        QObject::connect(&client, &SocketIoClient::connected, [this](bool reconnection) {
            ++connects;
            reconnections << reconnection;
        });
        QObject::connect(&client, &SocketIoClient::disconnected, [this](const QString &r) { disconnects << r; });
        QObject::connect(&client, &SocketIoClient::connectError, [this](const Json &d) { connectErrors << d; });
        QObject::connect(&client, &SocketIoClient::event,
                         [this](const QString &name, const Json &args) { events.append({name, args}); });
    }
    QList<Json> argsOf(const QString &name) const
    {
        QList<Json> found;
        for (const auto &[n, args] : events)
            if (n == name)
                found << args;
        return found;
    }
    int total() const { return connects + int(disconnects.size() + connectErrors.size() + events.size()); }
};

// Runs emitEvent with an acknowledgement and waits for it.
inline std::optional<Json> ackOf(SocketIoClient &client, const QString &event, const Json &args, int timeoutMs = 5000)
{
    std::optional<Json> reply;
    client.emitEvent(event, args, [&reply](const Json &ackArgs) { reply = ackArgs; });
    static_cast<void>(QTest::qWaitFor([&] { return reply.has_value(); }, timeoutMs));
    return reply;
}

// An Engine.IO/Socket.IO server written by hand, for frames the real server
// never sends. It opens sessions with a long heartbeat, accepts the "/test"
// namespace (unless silent) and records what it received.
class HandmadeServer : public QObject {
public:
    bool silent = false;                  // never sends the open packet
    QStringList framesAfterOpen;          // sent before the namespace is accepted
    QStringList received;
    QList<QWebSocket *> sessions;

    HandmadeServer() : m_server(QStringLiteral("handmade"), QWebSocketServer::NonSecureMode)
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QWebSocketServer::newConnection, this, [this] {
            while (QWebSocket *socket = m_server.nextPendingConnection()) {
                socket->setParent(this);
                sessions << socket;
                QObject::connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString &m) {
                    received << m;
                    if (m.startsWith(QStringLiteral("40/test,")))
                        socket->sendTextMessage(QStringLiteral(R"(40/test,{"sid":"feito-a-mao"})"));
                });
                if (silent)
                    continue;
                socket->sendTextMessage(
                    QStringLiteral(R"(0{"sid":"s","upgrades":[],"pingInterval":60000,"pingTimeout":60000,"maxPayload":1000000})"));
                for (const QString &frame : framesAfterOpen)
                    socket->sendTextMessage(frame);
            }
        });
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

private:
    QWebSocketServer m_server;
};

// A suite's own development backend with the "/test" namespace, started in
// its initTestCase.
struct SharedServer {
    DevServerProcess m_server{DevServerProcess::Options{.testRealtime = true}};

    // A client on the shared server's "/test" namespace, connected.
    std::unique_ptr<SocketIoClient> connectedClient(Recorder &recorder, Json auth = nullptr)
    {
        auto client = std::make_unique<SocketIoClient>(m_server.baseUrl(), testOptions(std::move(auth)));
        recorder.attach(*client);
        if (!QTest::qWaitFor([&] { return client->isConnected(); }, TestWait::boundMs))
            qWarning() << "não conectou; log do servidor:" << m_server.serverLog();
        return client;
    }
};

} // namespace SocketIoFixture
