#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <optional>

class QWebSocket;

using Json = nlohmann::ordered_json;

// How a SocketIoClient connects. The defaults are what the screens expect
// from "automatic connection": connect on creation, reconnect after a lost
// connection with a growing, jittered delay, for as long as the client lives.
struct SocketIoOptions {
    // Only "websocket" is spoken; a list without it cannot connect.
    QStringList transports{QStringLiteral("websocket")};
    // Start connecting from the constructor.
    bool autoConnect = true;
    // Sent with the namespace connect packet, never in the address and never
    // logged (it carries the sign-in token). Null: no authentication data.
    // Anything else must be a JSON object.
    Json auth;
    // The namespace to join; the application uses the main one.
    QString nsp = QStringLiteral("/");
    // Reconnection after a lost connection or a failed attempt. The delay of
    // attempt n is delay * 2^n, capped at delayMax, then spread by
    // ±randomizationFactor (and capped again).
    bool reconnection = true;
    int reconnectionDelayMs = 1000;
    int reconnectionDelayMaxMs = 5000;
    double randomizationFactor = 0.5;
    // Longest wait for the whole handshake (WebSocket, Engine.IO open,
    // namespace connect) before the attempt counts as failed.
    int connectTimeoutMs = 20000;
};

// A Socket.IO client (Engine.IO protocol 4, Socket.IO protocol 5) over
// QWebSocket, WebSocket transport only. Text packets with JSON arguments;
// binary packets are not used by this application and are ignored.
//
// Received packets are handed to their handlers from the event loop, in
// order, a slice of a few milliseconds at a time, so that socket reads and the
// heartbeat run in between: a server ping is answered as soon as it arrives,
// however many events wait to be handled. When the connection is lost (the
// heartbeat deadline included), everything already received is delivered
// before the loss is reported. Outgoing events wait in the client and are
// handed to the socket only while little is waiting to be written, so a pong
// never queues behind a burst of the client's own emits.
//
// Lifetime: dispose() closes the connection for good, drops every handler
// and pending acknowledgement, and silences the client: no signal or callback
// runs after dispose() or after destruction. Destroying the client at any
// moment (while connecting, while a reconnection is pending, inside one of
// its own callbacks) is safe.
class SocketIoClient : public QObject {
    Q_OBJECT
public:
    // Event arguments are a JSON array (possibly empty).
    using EventHandler = std::function<void(const Json &args)>;
    // A handler whose return answers the acknowledgement the server asked
    // for: a JSON array is the list of arguments, any other value the one
    // argument.
    using Responder = std::function<Json(const Json &args)>;
    using AckCallback = std::function<void(const Json &args)>;
    // Called instead of the AckCallback when the acknowledgement can no
    // longer come.
    using AckLost = std::function<void()>;
    // Names one registered handler, for off().
    using HandlerId = qint64;

    // baseUrl is the backend's base address: http becomes ws, https becomes
    // wss (ws and wss are taken as they are); the Engine.IO path is always
    // "/socket.io/" at the root of that host.
    explicit SocketIoClient(const QString &baseUrl, SocketIoOptions options = {}, QObject *parent = nullptr);
    ~SocketIoClient() override;

    // The WebSocket address the client opens, or an empty URL when the base
    // address cannot be used.
    static QUrl engineUrl(const QString &baseUrl);

    // Calls handler for every event with this name, after any handlers
    // registered before it. Several handlers per event are allowed.
    HandlerId on(const QString &event, EventHandler handler);
    // The same for a responder: when the server asks for an acknowledgement
    // of the event ("421[...]"), the return of the first responder of that
    // event answers it ("431[...]"). Events nobody answers are not
    // acknowledged.
    HandlerId answer(const QString &event, Responder responder);
    // Drops one handler or responder; one that is running finishes.
    void off(const QString &event, HandlerId id);
    // Drops every handler and responder of the event.
    void off(const QString &event);

    // Sends an event (named emitEvent because "emit" is a Qt keyword). args
    // is the list of arguments when it is a JSON array;
    // any other value is sent as the one argument. While the client is still
    // connecting or waiting to reconnect the event is queued and sent once
    // connected; when the client is idle (disconnected, refused, disposed)
    // it is dropped.
    void emitEvent(const QString &event, const Json &args = Json::array());
    // The same, asking for an acknowledgement: ack receives the arguments the
    // server acknowledged with. It is called at most once, and never when the
    // connection ends before the acknowledgement arrives.
    void emitEvent(const QString &event, const Json &args, AckCallback ack);
    // The same, and `lost` is called (once, from the event loop) when the
    // acknowledgement can no longer come: the connection ended first, or the
    // event was dropped unsent. Exactly one of the two runs, unless the client
    // is disposed or destroyed first.
    void emitEvent(const QString &event, const Json &args, AckCallback ack, AckLost lost);

    // Starts connecting (nothing when already connecting or connected, or
    // after dispose). A pending reconnection is attempted at once.
    void connect();
    // Leaves the namespace and closes the connection; no reconnection. Emits
    // disconnected("io client disconnect") when it was connected.
    void disconnect();
    // Closes for good, silently; connect() is refused afterwards.
    void dispose();

    bool isConnected() const { return m_state == State::Connected; }
    bool isDisposed() const { return m_disposed; }
    // True while the client connects, is connected or waits to reconnect.
    bool isActive() const { return m_active; }
    // The socket id the server gave on the namespace connect.
    QString id() const { return m_socketId; }
    // Everything emitted so far has left the client: nothing waits to be
    // connected, queued or written to the socket.
    bool isFlushed() const;

    // The wait before reconnection attempt number attempt (0 for the first),
    // given a random number in [0, 1] for the jitter.
    static int reconnectDelayMs(int attempt, const SocketIoOptions &options, double random01);

Q_SIGNALS:
    // reconnection: false the first time this client connects, true for every
    // later connection (after a lost connection, a server disconnect, or
    // disconnect() and connect()), when events may have been missed.
    void connected(bool reconnection);
    // reason: "io server disconnect" (no reconnection), "io client
    // disconnect", "ping timeout", "transport close" or "transport error"
    // (the last three are followed by reconnection when enabled).
    void disconnected(const QString &reason);
    // An attempt failed. data is the server's refusal ({"message": ...,
    // "data": ...} as sent, a bare text as {"message": <text>}; no
    // reconnection follows) or {"message": <text>} for a failed transport or
    // handshake (reconnection follows when enabled).
    void connectError(const Json &data);
    // Every named event, after the handlers registered with on().
    void event(const QString &name, const Json &args);
    // A server ping arrived on the connected session (and was answered): the
    // server was alive when it sent it. flushed: everything emitted before
    // it had left the client (isFlushed()) when it arrived, so that had
    // reached the system's socket on a live connection.
    void heartbeat(bool flushed);

private:
    enum class State { Idle, Opening, Joining, Connected, WaitingToReconnect };

    struct Handler {
        HandlerId id;
        EventHandler handler;   // either this
        Responder responder;    // or this
    };
    struct PendingAck {
        AckCallback ack;
        AckLost lost;
    };

    HandlerId addHandler(const QString &event, Handler handler);
    bool isRegistered(const QString &event, HandlerId id) const;
    void startAttempt();
    void failConfiguration(const QString &message);
    void onOpenPacket(const QString &message);
    void onTextMessage(const QString &message);
    // Hands received frames to their handlers: a slice, the rest from the
    // event loop; all of them when `all`. False when the client went away.
    bool deliverReceived(bool all);
    void onFrame(const QString &frame);
    void onSocketIoPacket(const QString &text);
    void onNamespaceConnected(const Json &data);
    void onEvent(Json payload, std::optional<qint64> ackId);
    void onAck(Json payload, std::optional<qint64> ackId);
    void onRefused(Json data);
    void onServerDisconnect();
    // The WebSocket closed or failed, or the heartbeat deadline passed: what
    // was received is delivered first, then the loss is handled.
    void onTransportGone(const QString &reason, const QString &detail);
    // The WebSocket closed, failed or went silent. detail is the text of the
    // connect error when this ends an attempt rather than a connection.
    void onTransportLost(const QString &reason, const QString &detail);
    void scheduleReconnect();
    void restartHeartbeat();
    void sendEngineText(const QString &text);
    void sendEvent(const QString &event, const Json &args, PendingAck ack);
    void sendAck(qint64 id, const Json &reply);
    // Hands waiting packets to the socket while little is left to write;
    // while some are left, m_drainTimer is running.
    void flushOutgoing();
    // Tells the callers of these acknowledgements that none will come.
    void reportLost(QList<AckLost> lost);
    QList<AckLost> takeQueuedLost();
    QString namespacePrefix() const;
    // Detaches the current WebSocket and lets the event loop delete it.
    // graceful leaves the namespace and sends a close frame; otherwise the
    // connection is aborted.
    void dropSocket(bool graceful);
    // Back to Idle: timers stopped, received and outgoing packets dropped;
    // gives the acknowledgements that can no longer come.
    QList<AckLost> resetSession();

    QString m_baseUrl;
    SocketIoOptions m_options;
    State m_state = State::Idle;
    bool m_active = false;
    bool m_disposed = false;
    QWebSocket *m_socket = nullptr;   // child of this client
    QTimer m_heartbeatTimer;
    QTimer m_connectTimer;
    QTimer m_reconnectTimer;
    QTimer m_deliveryTimer;
    QTimer m_drainTimer;   // looks at the socket again while packets wait
    bool m_delivering = false;
    bool m_everConnected = false;
    int m_reconnectAttempts = 0;
    int m_pingIntervalMs = 0;
    int m_pingTimeoutMs = 0;
    QString m_socketId;
    qint64 m_nextAckId = 0;
    std::map<qint64, PendingAck> m_acks;
    struct PendingEmit {
        QString event;
        Json args;
        PendingAck ack;   // empty: no acknowledgement asked
    };
    QList<PendingEmit> m_queued;   // emitted before the namespace connect
    std::deque<QString> m_received;   // frames not yet handled, in order
    std::deque<QString> m_outgoing;   // packets not yet handed to the socket
    HandlerId m_nextHandlerId = 0;
    QHash<QString, QList<Handler>> m_handlers;
};
