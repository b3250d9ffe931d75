#pragma once

#include <QByteArray>
#include <QHttpServer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QUrlQuery>

#include <functional>
#include <memory>

// A request the fake backend received.
struct RecordedRequest {
    QByteArray method;
    QString path;
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers;   // lower-case names
    QByteArray body;

    QByteArray header(const QByteArray &name) const { return headers.value(name.toLower()); }
};

// What the fake backend answers.
struct FakeReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = QByteArrayLiteral("application/json; charset=utf-8");
    bool dropConnection = false;   // close the socket without answering

    static FakeReply json(int status, const QByteArray &body)
    {
        return FakeReply{status, body, QByteArrayLiteral("application/json; charset=utf-8"), false};
    }
    static FakeReply raw(int status, const QByteArray &body, const QByteArray &contentType)
    {
        return FakeReply{status, body, contentType, false};
    }
    static FakeReply drop() { return FakeReply{0, {}, {}, true}; }
};

// An in-process HTTP backend on a free loopback port. Tests declare routes
// (method + exact path, or a handler) and inspect what was received. Unknown
// routes answer 404 {"message":"rota desconhecida"}.
class FakeBackend : public QObject {
    Q_OBJECT
public:
    explicit FakeBackend(QObject *parent = nullptr);
    ~FakeBackend() override;

    // Starts listening and points ApiConstants at this server.
    bool start();
    quint16 port() const { return m_port; }
    QString baseUrl() const;

    using Handler = std::function<FakeReply(const RecordedRequest &)>;
    void on(const QByteArray &method, const QString &path, FakeReply reply);
    void on(const QByteArray &method, const QString &path, Handler handler);
    void clearRoutes();

    // Keeps back the replies to requests of that route (made when each request
    // arrives) until release(), so that a test decides the order in which
    // replies reach the client. `on` false answers at once again.
    void hold(const QByteArray &method, const QString &path, bool on = true);
    // How many replies are kept back.
    int heldCount() const { return int(m_held.size()); }
    // Sends the kept-back reply at `index`, 0 being the oldest.
    void release(int index = 0);

    const QList<RecordedRequest> &requests() const { return m_requests; }
    const RecordedRequest &lastRequest() const { return m_requests.constLast(); }
    // How many requests with that method went to that path.
    int requestCount(const QByteArray &method, const QString &path) const;
    void clearRequests() { m_requests.clear(); }

private:
    struct Route {
        QByteArray method;
        QString path;
        Handler handler;
    };
    struct Held {
        std::shared_ptr<QHttpServerResponder> responder;
        FakeReply reply;
    };
    void handle(const QHttpServerRequest &request, QHttpServerResponder &&responder);
    static void respond(QHttpServerResponder &responder, const FakeReply &reply);

    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    QList<Route> m_routes;
    QList<RecordedRequest> m_requests;
    QList<std::pair<QByteArray, QString>> m_holding;
    QList<Held> m_held;
};

// A loopback port with nothing listening on it.
quint16 closedPort();
