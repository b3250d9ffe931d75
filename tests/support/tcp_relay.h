#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A loopback relay in front of a local server: every connection made to it
// is passed on to the server, byte for byte, both ways. It tells what
// connected (the first line each connection sent) and can cut every open
// connection at once, as a network that drops would.
//
//     TcpRelay relay(server.port());
//     QVERIFY(relay.listen());
//     ApiConstants::setBaseUrl(relay.baseUrl());
//     ...
//     QCOMPARE(relay.connections("GET /socket.io/"), 1);
//     relay.dropAll();
class TcpRelay : public QObject {
public:
    explicit TcpRelay(quint16 serverPort, QObject *parent = nullptr);
    ~TcpRelay() override;

    // Listens on a free loopback port.
    bool listen();
    quint16 port() const { return m_listener.serverPort(); }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // How many connections so far began with a line starting with `prefix`
    // (a request line such as "GET /socket.io/").
    int connections(const QByteArray &prefix) const;
    // Aborts both sides of every open connection.
    void dropAll();

private:
    struct Link {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> server;
        QByteArray waiting;   // from the client, until the server side is connected
        qsizetype line = 0;   // its entry in m_firstLines
        bool lineDone = false;
    };

    void accept();
    void close(Link *link);

    quint16 m_serverPort;
    QTcpServer m_listener;
    QList<Link *> m_links;
    QList<QByteArray> m_firstLines;
};
