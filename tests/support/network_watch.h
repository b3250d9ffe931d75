#pragma once

#include "platform/platform_services.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

// The application's network manager while it lives, counting the requests
// the application starts and those whose reply it has been handed. The code
// awaiting a reply runs inside the reply's `finished`, so once idle() holds,
// every reply has been read and acted on: what a test checks after that is
// the outcome, not a moment.
//
//     NetworkWatch network;
//     ... click ...
//     QTRY_VERIFY(backend.requests().size() == 2 && network.idle());
class NetworkWatch : public QNetworkAccessManager {
public:
    NetworkWatch() { Platform::setNetwork(this); }
    ~NetworkWatch() override
    {
        Platform::setNetwork(nullptr);
        // A reply still under way ends as cancelled, so the code awaiting it
        // resumes (and finds its screen gone) rather than waiting forever.
        for (QNetworkReply *reply : findChildren<QNetworkReply *>())
            reply->abort();
    }

    int started() const { return m_started; }
    int finished() const { return m_finished; }
    // No request is under way.
    bool idle() const { return m_started == m_finished; }

    // Waits until no request is under way and none has started for quietMs
    // (loads that start others); false when that does not happen in time.
    bool settle(int timeoutMs, int quietMs = 150)
    {
        QElapsedTimer quiet;
        quiet.start();
        int seen = -1;
        return QTest::qWaitFor([&] {
            if (!idle() || m_started != seen) {
                seen = m_started;
                quiet.restart();
                return false;
            }
            return quiet.elapsed() >= quietMs;
        }, timeoutMs);
    }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        ++m_started;
        connect(reply, &QNetworkReply::finished, this, [this] { ++m_finished; });
        return reply;
    }

private:
    int m_started = 0;
    int m_finished = 0;
};
