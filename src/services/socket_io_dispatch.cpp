#include "services/socket_io_client.h"

#include "services/socket_io_internal.h"
#include "services/socket_io_packet.h"

#include <QElapsedTimer>
#include <QWebSocket>

#include <algorithm>
#include <exception>
#include <utility>

// Events and acknowledgements: the handlers, what is emitted on its way to
// the socket, and what was received on its way to the handlers. The
// connection itself is in socket_io_client.cpp.

using namespace SocketIoWire;

namespace {

// Received packets are handled this long at a time before the event loop
// gets its turn (socket reads, pings, timers).
constexpr qint64 kDeliverySliceMs = 8;
// Outgoing packets are handed to the socket while less than this waits to be
// written, so that a pong never waits behind much.
constexpr qint64 kWriteHighWaterBytes = 32 * 1024;
// While packets wait, the socket is looked at again this often, whatever it
// signals: its bytesWritten is the quick way on, not the only one.
constexpr int kDrainCheckMs = 10;

} // namespace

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
