/*
 * Passes bytes both ways between clients on a loopback port and a server on another local port,
 * keeping the first line each client sends. accept() pairs a client with a new server socket in a
 * Link, whose handlers do the copying. m_links owns the links: close() or dropAll() takes one out,
 * cuts its signals, then deletes it.
 */
#include "support/tcp_relay.h"

#include <QHostAddress>
#include <QTcpSocket>

#include <utility>

TcpRelay::TcpRelay(quint16 serverPort, QObject *parent) : QObject(parent), m_serverPort(serverPort)
{
    connect(&m_listener, &QTcpServer::newConnection, this, &TcpRelay::accept);
}

TcpRelay::~TcpRelay()
{
    m_listener.close();
    dropAll();
}

bool TcpRelay::listen() { return m_listener.listen(QHostAddress::LocalHost, 0); }

QString TcpRelay::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }

int TcpRelay::connections(const QByteArray &prefix) const
{
    int n = 0;
    for (const QByteArray &line : m_firstLines)
        if (line.startsWith(prefix))
            ++n;
    return n;
}

void TcpRelay::dropAll()
{
    for (Link *link : std::exchange(m_links, {})) {
        for (QTcpSocket *side : {link->client.data(), link->server.data()})
            if (side) {
                // Cut before abort(), which can emit disconnected at once: the handlers hold the
                // raw link pointer.
                side->disconnect(this);
                side->abort();
                side->deleteLater();
            }
        delete link;
    }
}

void TcpRelay::accept()
{
    while (QTcpSocket *client = m_listener.nextPendingConnection()) {
        auto *link = new Link;
        link->client = client;
        link->server = new QTcpSocket(this);
        // An index stays valid while the list grows; the entry outlives its link, so connections()
        // also counts closed ones.
        link->line = m_firstLines.size();
        m_firstLines.append(QByteArray());
        m_links.append(link);
        QTcpSocket *server = link->server;

        connect(client, &QTcpSocket::readyRead, this, [this, link] {
            const QByteArray bytes = link->client->readAll();
            // The line may come in pieces: "GE", then "T / HTTP/1.1\r\nHost" leaves "GET /
            // HTTP/1.1\r".
            if (!link->lineDone) {
                QByteArray &line = m_firstLines[link->line];
                line += bytes;
                if (const qsizetype end = line.indexOf('\n'); end >= 0) {
                    line.truncate(end);
                    link->lineDone = true;
                }
            }
            // Bytes that arrive before the server side is connected wait, and go out first, in
            // order, on connected.
            if (link->server && link->server->state() == QAbstractSocket::ConnectedState)
                link->server->write(bytes);
            else
                link->waiting += bytes;
        });
        connect(server, &QTcpSocket::connected, this, [link] {
            link->server->write(std::exchange(link->waiting, {}));
        });
        connect(server, &QTcpSocket::readyRead, this, [link] {
            if (link->client)
                link->client->write(link->server->readAll());
        });
        for (QTcpSocket *side : {client, server}) {
            connect(side, &QTcpSocket::disconnected, this, [this, link] { close(link); });
            connect(side, &QTcpSocket::errorOccurred, this, [this, link] { close(link); });
        }
        server->connectToHost(QHostAddress::LocalHost, m_serverPort);
    }
}

// One side went away: what the other side still has to write goes, then it
// closes too.
void TcpRelay::close(Link *link)
{
    // An error and a disconnect can both report one link; the second finds it gone and must not
    // touch the pointer.
    if (!m_links.removeOne(link))
        return;
    for (QTcpSocket *side : {link->client.data(), link->server.data()})
        if (side) {
            side->disconnect(this);
            side->disconnectFromHost();
            side->deleteLater();
        }
    delete link;
}
