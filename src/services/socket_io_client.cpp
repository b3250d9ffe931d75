/*
 * Drives one Socket.IO session at a time through its states. startAttempt opens a WebSocket
 * (Opening), the open packet leads to the namespace request (Joining), and the server's
 * confirmation makes it Connected. Every ending goes through dropSocket, which detaches the
 * socket, and resetSession, which returns to Idle and hands back the lost-acknowledgement
 * callbacks. Where both run, dropSocket must come first, because a graceful goodbye still sends
 * the packets that resetSession discards. Signals and callbacks can run code that destroys or
 * restarts the client, so state is settled before they are emitted and checked again afterwards.
 */
#include "services/socket_io_client.h"

#include "services/socket_io_internal.h"
#include "services/socket_io_packet.h"

#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QWebSocket>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

// The connection: the handshake, the heartbeat, losing and regaining the
// server, and the end of a session. Events and acknowledgements are in
// socket_io_dispatch.cpp.

Q_LOGGING_CATEGORY(lcRealtime, "varena.realtime")

using namespace SocketIoWire;

namespace {

// Heartbeat values beyond a day are not believable; they would also overflow
// the timer.
constexpr qint64 kMaxHeartbeatMs = 24LL * 60 * 60 * 1000;
// How long a closing WebSocket may take to say goodbye before it is dropped.
constexpr int kGracefulCloseMs = 2000;

// Gives nothing for a key that is missing, not an integer, negative or above a day. An unsigned
// number too large for qint64 turns negative in the conversion and is refused as well.
std::optional<int> heartbeatValue(const Json &open, const char *key)
{
    const auto it = open.find(key);
    if (it == open.end() || !it->is_number_integer())
        return std::nullopt;
    const qint64 value = it->get<qint64>();
    if (value < 0 || value > kMaxHeartbeatMs)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

// All timers are single-shot, so each must be started again for every use. A missed heartbeat goes
// through onTransportGone, which first delivers the frames already received; the handshake timeout
// goes straight to onTransportLost.
SocketIoClient::SocketIoClient(const QString &baseUrl, SocketIoOptions options, QObject *parent)
    : QObject(parent), m_baseUrl(baseUrl), m_options(std::move(options))
{
    m_heartbeatTimer.setSingleShot(true);
    m_connectTimer.setSingleShot(true);
    m_reconnectTimer.setSingleShot(true);
    m_deliveryTimer.setSingleShot(true);
    m_drainTimer.setSingleShot(true);
    QObject::connect(&m_heartbeatTimer, &QTimer::timeout, this, [this] {
        qCDebug(lcRealtime) << "nenhum ping do servidor dentro do prazo";
        onTransportGone(QStringLiteral("ping timeout"), {});
    });
    QObject::connect(&m_deliveryTimer, &QTimer::timeout, this, [this] { deliverReceived(false); });
    QObject::connect(&m_drainTimer, &QTimer::timeout, this, [this] { flushOutgoing(); });
    QObject::connect(&m_connectTimer, &QTimer::timeout, this, [this] {
        onTransportLost(QStringLiteral("timeout"), {});
    });
    QObject::connect(&m_reconnectTimer, &QTimer::timeout, this, [this] {
        if (m_active && !m_disposed && m_state == State::WaitingToReconnect)
            startAttempt();
    });
    if (m_options.autoConnect)
        connect();
}

SocketIoClient::~SocketIoClient()
{
    // Set before the socket is dropped. Pending acknowledgement callbacks are destroyed with the
    // members, not called.
    m_disposed = true;
    m_active = false;
    // The socket may be the one whose signal is running right now (the
    // client destroyed from one of its callbacks): never delete it here.
    dropSocket(m_state == State::Connected);
}

// Keeps only the host and port of the base address. For example, https with port 8443 and path
// /api becomes wss on port 8443 with path /socket.io/. An unusable address gives an empty URL,
// which startAttempt turns into a configuration failure.
QUrl SocketIoClient::engineUrl(const QString &baseUrl)
{
    QUrl url(baseUrl.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"ws")
        url.setScheme(QStringLiteral("ws"));
    else if (scheme == u"https" || scheme == u"wss")
        url.setScheme(QStringLiteral("wss"));
    else
        return {};
    url.setUserInfo({});
    url.setPath(QStringLiteral("/socket.io/"));
    url.setQuery(QStringLiteral("EIO=4&transport=websocket"));
    url.setFragment({});
    return url;
}

// With the default options, attempt 2 starts from 1000 * 2^2 = 4000 ms; random01 = 0.25 gives a
// factor of 0.75, so 3000 ms, and random01 = 1 gives 6000, cut to the cap of 5000. Clamping the
// exponent to 62 keeps the power finite, and working in double avoids integer overflow before the
// cap applies. A cap below the base delay is raised to the base.
int SocketIoClient::reconnectDelayMs(int attempt, const SocketIoOptions &options, double random01)
{
    const double base = std::max(0, options.reconnectionDelayMs);
    const double cap = std::max(base, static_cast<double>(options.reconnectionDelayMaxMs));
    double ms = std::min(cap, base * std::pow(2.0, std::clamp(attempt, 0, 62)));
    const double factor = std::clamp(options.randomizationFactor, 0.0, 1.0);
    ms *= 1.0 - factor + 2.0 * factor * std::clamp(random01, 0.0, 1.0);
    return static_cast<int>(std::min(ms, cap));
}

void SocketIoClient::connect()
{
    if (m_disposed) {
        qCDebug(lcRealtime) << "connect() depois de dispose() ignorado";
        return;
    }
    if (m_state == State::Opening || m_state == State::Joining || m_state == State::Connected)
        return;
    // Reached while idle or waiting to reconnect. The waiting attempt is replaced by one made now,
    // and m_reconnectAttempts is left alone, so a further failure continues the growing delay.
    m_reconnectTimer.stop();
    m_active = true;
    startAttempt();
}

void SocketIoClient::disconnect()
{
    // Read first, because resetSession puts the state back to Idle.
    const bool wasConnected = m_state == State::Connected;
    m_active = false;
    QList<AckLost> lost = takeQueuedLost();
    dropSocket(wasConnected);
    lost += resetSession();
    if (m_disposed)
        return;
    // A slot of disconnected() may delete the client, so self is tested before any member is used
    // again.
    QPointer<SocketIoClient> self(this);
    if (wasConnected)
        Q_EMIT disconnected(QStringLiteral("io client disconnect"));
    if (self)
        reportLost(std::move(lost));
}

void SocketIoClient::dispose()
{
    if (m_disposed)
        return;
    // Both flags are set and the handlers cleared before the socket goes. The callbacks that
    // resetSession returns are discarded, which keeps the disposal silent.
    m_disposed = true;
    m_active = false;
    m_queued.clear();
    m_handlers.clear();
    dropSocket(m_state == State::Connected);
    resetSession();
}

// Checks the options before touching the socket. A bad option would fail the same way on each
// retry, so it ends in failConfiguration rather than in a reconnection.
void SocketIoClient::startAttempt()
{
    if (m_options.transports.contains(QStringLiteral("polling")))
        qCDebug(lcRealtime) << "transporte \"polling\" não suportado; usando apenas websocket";
    if (!m_options.transports.contains(QStringLiteral("websocket")))
        return failConfiguration(QStringLiteral("nenhum transporte suportado (apenas \"websocket\")"));
    // The comma ends the namespace inside a packet, so a name that contains one could not be told
    // from what follows it.
    if (!m_options.nsp.startsWith(u'/') || m_options.nsp.contains(u','))
        return failConfiguration(QStringLiteral("namespace inválido"));
    if (!m_options.auth.is_null() && !m_options.auth.is_object())
        return failConfiguration(QStringLiteral("os dados de autenticação devem ser um objeto JSON"));
    const QUrl url = engineUrl(m_baseUrl);
    if (url.isEmpty())
        return failConfiguration(QStringLiteral("endereço do servidor inválido"));

    // Aborts any socket left from before, so that two never feed the same session.
    dropSocket(false);
    m_socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    QWebSocket *socket = m_socket;
    QObject::connect(socket, &QWebSocket::textMessageReceived, this, [this](const QString &message) {
        onTextMessage(message);
    });
    QObject::connect(socket, &QWebSocket::binaryMessageReceived, this, [](const QByteArray &message) {
        qCDebug(lcRealtime) << "quadro binário ignorado," << message.size() << "bytes";
    });
    QObject::connect(socket, &QWebSocket::bytesWritten, this, [this] { flushOutgoing(); });
    QObject::connect(socket, &QWebSocket::disconnected, this, [this] {
        onTransportGone(QStringLiteral("transport close"), QStringLiteral("conexão encerrada"));
    });
    // An error may be followed by disconnected. Whichever is handled first drops the socket and
    // cuts its connections to the client, so one loss is not reported twice.
    QObject::connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                     [this, socket](QAbstractSocket::SocketError) {
                         onTransportGone(QStringLiteral("transport error"), socket->errorString());
                     });
    // Set before open(), since onTransportGone ignores failures while the state is Idle or
    // WaitingToReconnect.
    m_state = State::Opening;
    // Covers the whole handshake: it runs until onNamespaceConnected stops it. Zero or less means
    // no limit.
    if (m_options.connectTimeoutMs > 0)
        m_connectTimer.start(m_options.connectTimeoutMs);
    socket->open(QNetworkRequest(url));
}

void SocketIoClient::failConfiguration(const QString &message)
{
    qCDebug(lcRealtime).noquote() << QStringLiteral("conexão impossível: %1").arg(message);
    // Stops any retry. Events still queued have no connection to wait for, so their lost callbacks
    // are collected as well.
    m_active = false;
    QList<AckLost> lost = takeQueuedLost();
    lost += resetSession();
    reportLost(std::move(lost));
    // Reported from the event loop so that a client that fails in its
    // constructor still reaches the slots connected right after it.
    QTimer::singleShot(0, this, [this, message] {
        // dispose() may have run between scheduling and this call; destruction cancels the call by
        // itself, as the timer is bound to this.
        if (!m_disposed)
            Q_EMIT connectError(Json{{"message", message.toStdString()}});
    });
}

void SocketIoClient::onOpenPacket(const QString &message)
{
    if (m_state != State::Opening) {
        qCDebug(lcRealtime) << "pacote de abertura fora de hora ignorado";
        return;
    }
    const QByteArray utf8 = QStringView(message).sliced(1).toUtf8();
    // Parses without exceptions: malformed text gives a discarded value, which is not an object
    // and so fails the check below.
    const Json open = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    const auto interval = open.is_object() ? heartbeatValue(open, "pingInterval") : std::nullopt;
    const auto timeout = open.is_object() ? heartbeatValue(open, "pingTimeout") : std::nullopt;
    // contains() must come before open["sid"], because reading a missing key of a const object is
    // undefined. A refused packet leaves the state at Opening, and the connect timer can still end
    // the attempt.
    if (!interval || !timeout || !open.contains("sid") || !open["sid"].is_string()) {
        qCDebug(lcRealtime).noquote() << "pacote de abertura inválido ignorado:" << preview(message);
        return;
    }
    m_pingIntervalMs = *interval;
    m_pingTimeoutMs = *timeout;
    restartHeartbeat();
    m_state = State::Joining;
    // The authentication data goes only here, never into a log line.
    QString connectPacket = QStringLiteral("40") + namespacePrefix();
    if (m_options.auth.is_object())
        connectPacket += dumpJson(m_options.auth);
    sendEngineText(connectPacket);
}

// The handshake and the heartbeat are answered at once; what the server
// says (messages, its close) waits its turn behind what came before it.
void SocketIoClient::onTextMessage(const QString &message)
{
    if (message.isEmpty()) {
        qCDebug(lcRealtime) << "quadro vazio ignorado";
        return;
    }
    switch (message.at(0).unicode()) {
    case kEngineOpen:
        onOpenPacket(message);
        return;
    case kEnginePing: {
        // Whether what was emitted had left before the pong goes after it.
        const bool flushed = isFlushed();
        // The pong echoes whatever followed the ping digit, so 2probe is answered with 3probe. It
        // goes straight to the socket, ahead of packets waiting in m_outgoing.
        sendEngineText(QStringLiteral("3") + message.mid(1));
        restartHeartbeat();
        if (m_state == State::Connected)
            Q_EMIT heartbeat(flushed);
        return;
    }
    case kEngineClose:
    case kEngineMessage:
        m_received.push_back(message);
        // A delivery that is running or already scheduled will reach this frame too, so no second
        // one is started.
        if (!m_delivering && !m_deliveryTimer.isActive())
            m_deliveryTimer.start(0);
        return;
    case kEnginePong:
    case kEngineUpgrade:
    case kEngineNoop:
        return;
    default:
        qCDebug(lcRealtime).noquote() << "pacote Engine.IO desconhecido ignorado:" << preview(message);
    }
}

void SocketIoClient::onNamespaceConnected(const Json &data)
{
    if (m_state != State::Joining) {
        qCDebug(lcRealtime) << "confirmação de conexão fora de hora ignorada";
        return;
    }
    if (!data.is_object() || !data.contains("sid") || !data["sid"].is_string()) {
        qCDebug(lcRealtime) << "confirmação de conexão sem id ignorada";
        return;
    }
    m_socketId = fromUtf8(data["sid"].get<std::string>());
    m_state = State::Connected;
    m_connectTimer.stop();
    // The next loss starts again from the shortest delay.
    m_reconnectAttempts = 0;
    // The queue is emptied before sending, and its events are sent before connected() is emitted,
    // so they precede anything a slot emits.
    const QList<PendingEmit> queued = std::exchange(m_queued, {});
    for (const PendingEmit &pending : queued)
        sendEvent(pending.event, pending.args, pending.ack);
    const bool reconnection = std::exchange(m_everConnected, true);
    qCDebug(lcRealtime) << (reconnection ? "reconectado" : "conectado");
    Q_EMIT connected(reconnection);
}

void SocketIoClient::onRefused(Json data)
{
    if (m_state != State::Joining) {
        qCDebug(lcRealtime) << "recusa de conexão fora de hora ignorada";
        return;
    }
    // A refusal is the server's answer, not a failure: trying again would be
    // refused again, so the client stops here. Some servers refuse with a
    // bare text.
    m_active = false;
    // The callbacks are gathered here but run last, after the session is closed and connectError
    // has been emitted.
    QList<AckLost> lost = takeQueuedLost();
    dropSocket(false);
    lost += resetSession();
    qCDebug(lcRealtime) << "conexão recusada pelo servidor";
    // A bare text "no" becomes {"message": "no"}; an object passes unchanged, and anything else
    // gets the general text.
    if (data.is_string())
        data = Json{{"message", data}};
    else if (!data.is_object())
        data = Json{{"message", "conexão recusada pelo servidor"}};
    QPointer<SocketIoClient> self(this);
    Q_EMIT connectError(data);
    if (self)
        reportLost(std::move(lost));
}

void SocketIoClient::onServerDisconnect()
{
    if (m_state != State::Connected && m_state != State::Joining)
        return;
    const bool wasConnected = m_state == State::Connected;
    // A disconnect ordered by the server is final: with m_active false, only a new connect()
    // starts another attempt.
    m_active = false;
    QList<AckLost> lost = takeQueuedLost();
    dropSocket(false);
    lost += resetSession();
    qCDebug(lcRealtime) << "desconectado pelo servidor";
    QPointer<SocketIoClient> self(this);
    if (wasConnected)
        Q_EMIT disconnected(QStringLiteral("io server disconnect"));
    if (self)
        reportLost(std::move(lost));
}

void SocketIoClient::onTransportGone(const QString &reason, const QString &detail)
{
    if (m_state == State::Idle || m_state == State::WaitingToReconnect)
        return;
    // What already arrived is delivered before the loss is told.
    QWebSocket *const socket = m_socket;
    // Everything is delivered right here, so the scheduled slice is no longer needed. A false
    // return means the client is gone and no member may be touched.
    m_deliveryTimer.stop();
    if (!deliverReceived(true))
        return;
    // A handler may have ended this connection, or started another.
    if (m_socket != socket)
        return;
    onTransportLost(reason, detail);
}

// Acknowledgements in flight are lost with the connection, but m_queued is kept while a
// reconnection will follow, so those events go out on the next one.
void SocketIoClient::onTransportLost(const QString &reason, const QString &detail)
{
    if (m_state == State::Idle || m_state == State::WaitingToReconnect)
        return;
    const bool wasConnected = m_state == State::Connected;
    dropSocket(false);
    QList<AckLost> lost = resetSession();
    qCDebug(lcRealtime).noquote() << QStringLiteral("conexão perdida: %1").arg(reason);

    QPointer<SocketIoClient> self(this);
    if (wasConnected)
        Q_EMIT disconnected(reason);
    else
        Q_EMIT connectError(Json{{"message", (detail.isEmpty() ? reason : detail).toStdString()}});
    if (!self)
        return;
    // A slot may have called connect(), disconnect() or dispose() meanwhile.
    if (m_state == State::Idle && !m_disposed) {
        // resetSession left the state Idle, so still finding it here means no slot started a new
        // attempt. A slot that called disconnect() cleared m_active, which rules out the
        // reconnection.
        if (m_active && m_options.reconnection) {
            scheduleReconnect();
        } else {
            m_active = false;
            lost += takeQueuedLost();
        }
    }
    reportLost(std::move(lost));
}

void SocketIoClient::scheduleReconnect()
{
    // The counter is read before it grows, so the first wait uses attempt 0. The increment stops
    // at the int maximum instead of overflowing.
    const int delay = reconnectDelayMs(m_reconnectAttempts, m_options, QRandomGenerator::global()->generateDouble());
    if (m_reconnectAttempts < std::numeric_limits<int>::max())
        ++m_reconnectAttempts;
    m_state = State::WaitingToReconnect;
    qCDebug(lcRealtime) << "nova tentativa em" << delay << "ms";
    m_reconnectTimer.start(delay);
}

void SocketIoClient::restartHeartbeat()
{
    // Starting a running timer restarts it. An interval of 25000 and a timeout of 20000 allow
    // 45000 ms of silence; two values of a full day add up to 172800000, which still fits an int.
    m_heartbeatTimer.start(m_pingIntervalMs + m_pingTimeoutMs);
}

void SocketIoClient::sendEngineText(const QString &text)
{
    if (m_socket)
        m_socket->sendTextMessage(text);
}

QString SocketIoClient::namespacePrefix() const
{
    // The main namespace is left out of packets; /chat gives "/chat,".
    return m_options.nsp == u"/" ? QString() : m_options.nsp + u',';
}

void SocketIoClient::dropSocket(bool graceful)
{
    // Cleared first, so a nested call finds no socket and returns.
    QWebSocket *socket = std::exchange(m_socket, nullptr);
    if (!socket)
        return;
    // Must precede abort() and close(), whose signals would otherwise come back as a lost
    // connection.
    QObject::disconnect(socket, nullptr, this, nullptr);
    // Unparented and deleted from the event loop: this may run inside one of
    // the socket's own signals, and the client itself may be going away.
    socket->setParent(nullptr);
    if (graceful && socket->state() == QAbstractSocket::ConnectedState) {
        // What was emitted before leaving still goes, then the goodbye.
        for (const QString &text : std::exchange(m_outgoing, {}))
            socket->sendTextMessage(text);
        socket->sendTextMessage(QStringLiteral("41") + namespacePrefix());
        QObject::connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        // Deletes the socket if the server never completes the close. The socket is the timer's
        // context, so nothing fires if it was deleted earlier.
        QTimer::singleShot(kGracefulCloseMs, socket, &QObject::deleteLater);
        socket->close();
    } else {
        socket->abort();
        socket->deleteLater();
    }
}

// Returns the callbacks instead of running them, so the caller can finish its own changes and
// signals first. m_queued, m_everConnected and the attempt counter are left untouched, since they
// outlive a single session.
QList<SocketIoClient::AckLost> SocketIoClient::resetSession()
{
    m_heartbeatTimer.stop();
    m_connectTimer.stop();
    m_reconnectTimer.stop();
    m_deliveryTimer.stop();
    m_drainTimer.stop();
    m_state = State::Idle;
    m_socketId.clear();
    m_received.clear();
    m_outgoing.clear();
    QList<AckLost> lost;
    for (auto &[id, pending] : std::exchange(m_acks, {}))
        if (pending.lost)
            lost.append(std::move(pending.lost));
    return lost;
}
