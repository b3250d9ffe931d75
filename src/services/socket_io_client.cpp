#include "services/socket_io_client.h"

#include "services/socket_io_packet.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QWebSocket>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

Q_LOGGING_CATEGORY(lcRealtime, "varena.realtime")

using namespace SocketIoWire;

namespace {

// Engine.IO packet types (first character of every frame).
constexpr char16_t kEngineOpen = u'0';
constexpr char16_t kEngineClose = u'1';
constexpr char16_t kEnginePing = u'2';
constexpr char16_t kEnginePong = u'3';
constexpr char16_t kEngineMessage = u'4';
constexpr char16_t kEngineUpgrade = u'5';
constexpr char16_t kEngineNoop = u'6';

// Heartbeat values beyond a day are not believable; they would also overflow
// the timer.
constexpr qint64 kMaxHeartbeatMs = 24LL * 60 * 60 * 1000;
// How long a closing WebSocket may take to say goodbye before it is dropped.
constexpr int kGracefulCloseMs = 2000;
// Received packets are handled this long at a time before the event loop
// gets its turn (socket reads, pings, timers).
constexpr qint64 kDeliverySliceMs = 8;
// Outgoing packets are handed to the socket while less than this waits to be
// written, so that a pong never waits behind much.
constexpr qint64 kWriteHighWaterBytes = 32 * 1024;
// While packets wait, the socket is looked at again this often, whatever it
// signals: its bytesWritten is the quick way on, not the only one.
constexpr int kDrainCheckMs = 10;

QString preview(QStringView text)
{
    constexpr qsizetype kPreview = 40;
    return text.size() <= kPreview ? text.toString() : text.first(kPreview).toString() + QStringLiteral("…");
}

QString fromUtf8(const std::string &utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

QString dumpJson(const Json &value)
{
    return fromUtf8(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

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
    m_disposed = true;
    m_active = false;
    // The socket may be the one whose signal is running right now (the
    // client destroyed from one of its callbacks): never delete it here.
    dropSocket(m_state == State::Connected);
}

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

int SocketIoClient::reconnectDelayMs(int attempt, const SocketIoOptions &options, double random01)
{
    const double base = std::max(0, options.reconnectionDelayMs);
    const double cap = std::max(base, static_cast<double>(options.reconnectionDelayMaxMs));
    double ms = std::min(cap, base * std::pow(2.0, std::clamp(attempt, 0, 62)));
    const double factor = std::clamp(options.randomizationFactor, 0.0, 1.0);
    ms *= 1.0 - factor + 2.0 * factor * std::clamp(random01, 0.0, 1.0);
    return static_cast<int>(std::min(ms, cap));
}

SocketIoClient::HandlerId SocketIoClient::addHandler(const QString &event, Handler handler)
{
    if (m_disposed)
        return -1;
    handler.id = m_nextHandlerId++;
    m_handlers[event].append(std::move(handler));
    return m_handlers[event].constLast().id;
}

SocketIoClient::HandlerId SocketIoClient::on(const QString &event, EventHandler handler)
{
    if (!handler)
        return -1;
    return addHandler(event, Handler{0, std::move(handler), {}});
}

SocketIoClient::HandlerId SocketIoClient::answer(const QString &event, Responder responder)
{
    if (!responder)
        return -1;
    return addHandler(event, Handler{0, {}, std::move(responder)});
}

void SocketIoClient::off(const QString &event, HandlerId id)
{
    const auto it = m_handlers.find(event);
    if (it == m_handlers.end())
        return;
    it->removeIf([id](const Handler &h) { return h.id == id; });
    if (it->isEmpty())
        m_handlers.erase(it);
}

void SocketIoClient::off(const QString &event) { m_handlers.remove(event); }

bool SocketIoClient::isRegistered(const QString &event, HandlerId id) const
{
    const auto it = m_handlers.constFind(event);
    return it != m_handlers.cend() && std::any_of(it->cbegin(), it->cend(), [id](const Handler &h) { return h.id == id; });
}

void SocketIoClient::emitEvent(const QString &event, const Json &args)
{
    emitEvent(event, args, AckCallback{}, AckLost{});
}

void SocketIoClient::emitEvent(const QString &event, const Json &args, AckCallback ack)
{
    emitEvent(event, args, std::move(ack), AckLost{});
}

void SocketIoClient::emitEvent(const QString &event, const Json &args, AckCallback ack, AckLost lost)
{
    if (m_disposed) {
        qCDebug(lcRealtime).noquote() << QStringLiteral("evento \"%1\" descartado: cliente encerrado").arg(event);
        return;
    }
    Json list = args.is_array() ? args : Json::array({args});
    // A lost-notice belongs to an acknowledgement; without one there is none.
    PendingAck pending;
    if (ack) {
        pending.ack = std::move(ack);
        pending.lost = std::move(lost);
    }
    if (m_state == State::Connected) {
        sendEvent(event, list, std::move(pending));
    } else if (m_active) {
        m_queued.append(PendingEmit{event, std::move(list), std::move(pending)});
    } else {
        qCDebug(lcRealtime).noquote() << QStringLiteral("evento \"%1\" descartado: sem conexão").arg(event);
        if (pending.lost)
            reportLost({pending.lost});
    }
}

bool SocketIoClient::isFlushed() const
{
    return m_queued.isEmpty() && m_outgoing.empty() && (!m_socket || m_socket->bytesToWrite() == 0);
}

void SocketIoClient::connect()
{
    if (m_disposed) {
        qCDebug(lcRealtime) << "connect() depois de dispose() ignorado";
        return;
    }
    if (m_state == State::Opening || m_state == State::Joining || m_state == State::Connected)
        return;
    m_reconnectTimer.stop();
    m_active = true;
    startAttempt();
}

void SocketIoClient::disconnect()
{
    const bool wasConnected = m_state == State::Connected;
    m_active = false;
    QList<AckLost> lost = takeQueuedLost();
    dropSocket(wasConnected);
    lost += resetSession();
    if (m_disposed)
        return;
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
    m_disposed = true;
    m_active = false;
    m_queued.clear();
    m_handlers.clear();
    dropSocket(m_state == State::Connected);
    resetSession();
}

void SocketIoClient::startAttempt()
{
    if (m_options.transports.contains(QStringLiteral("polling")))
        qCDebug(lcRealtime) << "transporte \"polling\" não suportado; usando apenas websocket";
    if (!m_options.transports.contains(QStringLiteral("websocket")))
        return failConfiguration(QStringLiteral("nenhum transporte suportado (apenas \"websocket\")"));
    if (!m_options.nsp.startsWith(u'/') || m_options.nsp.contains(u','))
        return failConfiguration(QStringLiteral("namespace inválido"));
    if (!m_options.auth.is_null() && !m_options.auth.is_object())
        return failConfiguration(QStringLiteral("os dados de autenticação devem ser um objeto JSON"));
    const QUrl url = engineUrl(m_baseUrl);
    if (url.isEmpty())
        return failConfiguration(QStringLiteral("endereço do servidor inválido"));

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
    QObject::connect(socket, QOverload<QAbstractSocket::SocketError>::of(&QWebSocket::error), this,
                     [this, socket](QAbstractSocket::SocketError) {
                         onTransportGone(QStringLiteral("transport error"), socket->errorString());
                     });
    m_state = State::Opening;
    if (m_options.connectTimeoutMs > 0)
        m_connectTimer.start(m_options.connectTimeoutMs);
    socket->open(QNetworkRequest(url));
}

void SocketIoClient::failConfiguration(const QString &message)
{
    qCDebug(lcRealtime).noquote() << QStringLiteral("conexão impossível: %1").arg(message);
    m_active = false;
    QList<AckLost> lost = takeQueuedLost();
    lost += resetSession();
    reportLost(std::move(lost));
    // Reported from the event loop so that a client that fails in its
    // constructor still reaches the slots connected right after it.
    QTimer::singleShot(0, this, [this, message] {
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
    const Json open = Json::parse(utf8.constBegin(), utf8.constEnd(), nullptr, false);
    const auto interval = open.is_object() ? heartbeatValue(open, "pingInterval") : std::nullopt;
    const auto timeout = open.is_object() ? heartbeatValue(open, "pingTimeout") : std::nullopt;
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
        sendEngineText(QStringLiteral("3") + message.mid(1));
        restartHeartbeat();
        if (m_state == State::Connected)
            Q_EMIT heartbeat(flushed);
        return;
    }
    case kEngineClose:
    case kEngineMessage:
        m_received.push_back(message);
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

bool SocketIoClient::deliverReceived(bool all)
{
    // A handler that runs an event loop of its own (a dialog) lets the run
    // below it go on once it returns.
    if (m_delivering)
        return true;
    QPointer<SocketIoClient> self(this);
    m_delivering = true;
    QElapsedTimer slice;
    slice.start();
    while (!m_received.empty() && (all || slice.elapsed() < kDeliverySliceMs)) {
        const QString frame = std::move(m_received.front());
        m_received.pop_front();
        onFrame(frame);
        if (!self)
            return false;
    }
    m_delivering = false;
    if (!m_received.empty() && !m_disposed)
        m_deliveryTimer.start(0);
    return true;
}

void SocketIoClient::onFrame(const QString &frame)
{
    if (frame.at(0) == kEngineClose)
        onTransportLost(QStringLiteral("transport close"), QStringLiteral("o servidor fechou a conexão"));
    else
        onSocketIoPacket(QStringView(frame).sliced(1).toString());
}

void SocketIoClient::onSocketIoPacket(const QString &text)
{
    QString why;
    std::optional<SocketIoPacket> packet = parseSocketIoPacket(text, &why);
    if (!packet) {
        qCDebug(lcRealtime).noquote() << QStringLiteral("pacote ignorado (%1):").arg(why) << preview(text);
        return;
    }
    if (packet->nsp != m_options.nsp) {
        qCDebug(lcRealtime).noquote() << "pacote de outro namespace ignorado:" << packet->nsp;
        return;
    }
    switch (packet->type) {
    case Connect:
        return onNamespaceConnected(packet->data);
    case Disconnect:
        return onServerDisconnect();
    case Event:
        return onEvent(std::move(packet->data), packet->ackId);
    case Ack:
        return onAck(std::move(packet->data), packet->ackId);
    case ConnectError:
        return onRefused(std::move(packet->data));
    default:
        return;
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
    m_reconnectAttempts = 0;
    const QList<PendingEmit> queued = std::exchange(m_queued, {});
    for (const PendingEmit &pending : queued)
        sendEvent(pending.event, pending.args, pending.ack);
    const bool reconnection = std::exchange(m_everConnected, true);
    qCDebug(lcRealtime) << (reconnection ? "reconectado" : "conectado");
    Q_EMIT connected(reconnection);
}

void SocketIoClient::onEvent(Json payload, std::optional<qint64> ackId)
{
    if (m_state != State::Connected) {
        qCDebug(lcRealtime) << "evento antes da conexão ignorado";
        return;
    }
    if (!payload.is_array() || payload.empty() || !payload.front().is_string()) {
        qCDebug(lcRealtime) << "evento malformado ignorado";
        return;
    }
    const QString name = fromUtf8(payload.front().get<std::string>());
    payload.erase(payload.begin());

    QPointer<SocketIoClient> self(this);
    const QList<Handler> handlers = m_handlers.value(name);
    bool answered = false;
    for (const Handler &handler : handlers) {
        // One dropped by an earlier handler of this event does not run.
        if (!isRegistered(name, handler.id))
            continue;
        try {
            if (handler.responder) {
                const Json reply = handler.responder(payload);
                if (self && !m_disposed && ackId && !answered) {
                    answered = true;
                    sendAck(*ackId, reply);
                }
            } else {
                handler.handler(payload);
            }
        } catch (const std::exception &e) {
            qCDebug(lcRealtime).noquote() << QStringLiteral("tratador de \"%1\" falhou: %2").arg(name, QString::fromUtf8(e.what()));
        }
        if (!self || m_disposed)
            return;
    }
    if (ackId && !answered)
        qCDebug(lcRealtime).noquote()
            << QStringLiteral("o servidor pediu confirmação de \"%1\"; nenhum tratador respondeu").arg(name);
    Q_EMIT event(name, payload);
}

void SocketIoClient::onAck(Json payload, std::optional<qint64> ackId)
{
    if (!ackId || !payload.is_array()) {
        qCDebug(lcRealtime) << "confirmação malformada ignorada";
        return;
    }
    const auto it = m_acks.find(*ackId);
    if (it == m_acks.end()) {
        qCDebug(lcRealtime) << "confirmação com id desconhecido ignorada:" << *ackId;
        return;
    }
    const AckCallback callback = std::move(it->second.ack);
    m_acks.erase(it);
    try {
        callback(payload);
    } catch (const std::exception &e) {
        qCDebug(lcRealtime).noquote() << QStringLiteral("retorno de confirmação falhou: %1").arg(QString::fromUtf8(e.what()));
    }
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
    QList<AckLost> lost = takeQueuedLost();
    dropSocket(false);
    lost += resetSession();
    qCDebug(lcRealtime) << "conexão recusada pelo servidor";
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
    m_deliveryTimer.stop();
    if (!deliverReceived(true))
        return;
    // A handler may have ended this connection, or started another.
    if (m_socket != socket)
        return;
    onTransportLost(reason, detail);
}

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
    const int delay = reconnectDelayMs(m_reconnectAttempts, m_options, QRandomGenerator::global()->generateDouble());
    if (m_reconnectAttempts < std::numeric_limits<int>::max())
        ++m_reconnectAttempts;
    m_state = State::WaitingToReconnect;
    qCDebug(lcRealtime) << "nova tentativa em" << delay << "ms";
    m_reconnectTimer.start(delay);
}

void SocketIoClient::restartHeartbeat()
{
    m_heartbeatTimer.start(m_pingIntervalMs + m_pingTimeoutMs);
}

void SocketIoClient::sendEngineText(const QString &text)
{
    if (m_socket)
        m_socket->sendTextMessage(text);
}

void SocketIoClient::sendEvent(const QString &event, const Json &args, PendingAck ack)
{
    Json packet = Json::array();
    packet.push_back(event.toStdString());
    for (const Json &arg : args)
        packet.push_back(arg);
    QString text = QStringLiteral("42") + namespacePrefix();
    if (ack.ack) {
        const qint64 id = m_nextAckId++;
        m_acks.emplace(id, std::move(ack));
        text += QString::number(id);
    }
    text += dumpJson(packet);
    m_outgoing.push_back(std::move(text));
    flushOutgoing();
}

void SocketIoClient::sendAck(qint64 id, const Json &reply)
{
    if (m_state != State::Connected)
        return;
    const Json list = reply.is_array() ? reply : Json::array({reply});
    m_outgoing.push_back(QStringLiteral("43") + namespacePrefix() + QString::number(id) + dumpJson(list));
    flushOutgoing();
}

// Packets never wait without a way on: whenever this returns with packets
// left, the drain timer runs, and it calls this again. The socket's
// bytesWritten (connected to this too) is the quick way on; a drain that
// signals nothing to this client (a bytesWritten Qt does not repeat while
// one is being emitted, a buffer drained by the socket itself) can delay
// the queue by kDrainCheckMs at most.
void SocketIoClient::flushOutgoing()
{
    while (m_socket && !m_outgoing.empty() && m_socket->bytesToWrite() < kWriteHighWaterBytes) {
        m_socket->sendTextMessage(m_outgoing.front());
        m_outgoing.pop_front();
    }
    if (m_socket && !m_outgoing.empty()) {
        if (!m_drainTimer.isActive())
            m_drainTimer.start(kDrainCheckMs);
    } else {
        m_drainTimer.stop();
    }
}

void SocketIoClient::reportLost(QList<AckLost> lost)
{
    if (lost.isEmpty() || m_disposed)
        return;
    QTimer::singleShot(0, this, [this, lost = std::move(lost)] {
        // The callbacks may destroy the client, and this functor with it.
        const QList<AckLost> calls = lost;
        QPointer<SocketIoClient> self(this);
        for (const AckLost &call : calls) {
            if (!self || m_disposed)
                return;
            try {
                call();
            } catch (const std::exception &e) {
                qCDebug(lcRealtime).noquote() << QStringLiteral("aviso de confirmação perdida falhou: %1").arg(QString::fromUtf8(e.what()));
            }
        }
    });
}

QList<SocketIoClient::AckLost> SocketIoClient::takeQueuedLost()
{
    QList<AckLost> lost;
    for (const PendingEmit &pending : std::exchange(m_queued, {}))
        if (pending.ack.lost)
            lost.append(pending.ack.lost);
    return lost;
}

QString SocketIoClient::namespacePrefix() const
{
    return m_options.nsp == u"/" ? QString() : m_options.nsp + u',';
}

void SocketIoClient::dropSocket(bool graceful)
{
    QWebSocket *socket = std::exchange(m_socket, nullptr);
    if (!socket)
        return;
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
        QTimer::singleShot(kGracefulCloseMs, socket, &QObject::deleteLater);
        socket->close();
    } else {
        socket->abort();
        socket->deleteLater();
    }
}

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
