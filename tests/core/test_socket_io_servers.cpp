// The real-time client against servers of the test's own: a hand-made one
// that sends what the real server never does (broken Engine.IO frames, a
// handshake that never ends, a drain its socket does not signal), and a
// development backend of its own that hangs, stops or comes back while a
// client is connected, disposed or destroyed (support/socket_io_fixture.h).

#include "support/devserver_process.h"
#include "support/socket_io_fixture.h"

#include "services/socket_io_client.h"

#include <QSignalBlocker>
#include <QTest>
#include <QWebSocket>

#include <memory>

using namespace SocketIoFixture;

class SocketIoServersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void brokenEngineFramesAreIgnored()
    {
        HandmadeServer server;
        server.framesAfterOpen = {
            QString(),
            QStringLiteral("9"),
            QStringLiteral("7xyz"),
            QStringLiteral("0{not json"),
            QStringLiteral("3"),
            QStringLiteral("6"),
            QStringLiteral("42/test,[\"cedo\"]"),   // an event before the namespace connect
        };
        SocketIoClient client(server.baseUrl(), testOptions());
        Recorder recorder;
        recorder.attach(client);
        QVERIFY(QTest::qWaitFor([&] { return client.isConnected(); }, TestWait::boundMs));
        QWebSocket *session = server.sessions.constFirst();
        session->sendBinaryMessage(QByteArray("\x04\x00\xff", 3));
        session->sendTextMessage(QStringLiteral("0{\"sid\":\"de novo\",\"pingInterval\":1,\"pingTimeout\":1}"));
        session->sendTextMessage(QStringLiteral("42/test,[\"depois\",\"ok\"]"));
        QVERIFY(QTest::qWaitFor([&] { return !recorder.events.isEmpty(); }, TestWait::boundMs));
        // The late open packet did not shorten the heartbeat to 2 ms.
        QTest::qWait(200);
        QVERIFY(client.isConnected());
        QCOMPARE(recorder.events.size(), 1);
        QCOMPARE(recorder.events.first().first, "depois");
        QCOMPARE(text(recorder.events.first().second), R"(["ok"])");
        QVERIFY(recorder.disconnects.isEmpty());
        // The client answered nothing but its namespace connect.
        QCOMPARE(server.received, QStringList{"40/test,"});
    }

    void handshakeThatNeverEndsFailsAndRetries()
    {
        HandmadeServer server;
        server.silent = true;
        SocketIoOptions options = testOptions();
        options.connectTimeoutMs = 300;
        SocketIoClient client(server.baseUrl(), options);
        Recorder recorder;
        recorder.attach(client);
        QVERIFY(QTest::qWaitFor([&] { return recorder.connectErrors.size() >= 2; }, TestWait::boundMs));
        QCOMPARE(text(recorder.connectErrors.first()), R"({"message":"timeout"})");
        QVERIFY(server.sessions.size() >= 2);
        QVERIFY(client.isActive());
    }

    void deadServerIsDetectedAndTheClientRecovers()
    {
        DevServerProcess server({.testRealtime = true});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        SocketIoClient client(server.baseUrl(), testOptions());
        Recorder recorder;
        recorder.attach(client);
        QVERIFY(QTest::qWaitFor([&] { return client.isConnected(); }, TestWait::boundMs));

        // A hung server keeps its sockets open but sends no more pings.
        server.pause();
        QVERIFY(QTest::qWaitFor([&] { return !recorder.disconnects.isEmpty(); }, TestWait::boundMs));
        QCOMPARE(recorder.disconnects, QStringList{"ping timeout"});
        QVERIFY(client.isActive());
        client.emitEvent("test:echo", Json::array({"na fila"}));

        server.resume();
        QVERIFY(QTest::qWaitFor([&] { return recorder.connects == 2; }, TestWait::boundMs));
        QVERIFY(QTest::qWaitFor([&] { return !recorder.argsOf("test:echoed").isEmpty(); }, TestWait::boundMs));
        QCOMPARE(text(recorder.argsOf("test:echoed").first()), R"(["na fila"])");
    }

    void reconnectsAfterServerRestart()
    {
        DevServerProcess server({.testRealtime = true});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const quint16 port = server.port();
        SocketIoClient client(server.baseUrl(), testOptions());
        Recorder recorder;
        recorder.attach(client);
        QVERIFY(QTest::qWaitFor([&] { return client.isConnected(); }, TestWait::boundMs));

        server.stop();
        QVERIFY(QTest::qWaitFor([&] { return !recorder.disconnects.isEmpty(); }, TestWait::boundMs));
        QCOMPARE(recorder.disconnects, QStringList{"transport close"});
        // Refused attempts while the server is down, each one reported.
        QVERIFY(QTest::qWaitFor([&] { return recorder.connectErrors.size() >= 2; }, TestWait::boundMs));
        QVERIFY(client.isActive());

        QVERIFY2(server.start(port), qPrintable(server.errorString()));
        QVERIFY(QTest::qWaitFor([&] { return recorder.connects == 2; }, TestWait::boundMs));
        QVERIFY(ackOf(client, "test:ack", Json::array()));
    }

    void nothingHappensAfterDisposeOrDestructionDuringReconnection_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("dispose") << false;
        QTest::newRow("destroy") << true;
    }
    void nothingHappensAfterDisposeOrDestructionDuringReconnection()
    {
        QFETCH(bool, destroy);
        DevServerProcess server({.testRealtime = true});
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const quint16 port = server.port();
        auto client = std::make_unique<SocketIoClient>(server.baseUrl(), testOptions());
        Recorder recorder;
        recorder.attach(*client);
        int handlerCalls = 0;
        client->on("test:echoed", [&handlerCalls](const Json &) { ++handlerCalls; });
        QVERIFY(QTest::qWaitFor([&] { return client->isConnected(); }, TestWait::boundMs));

        server.stop();
        QVERIFY(QTest::qWaitFor([&] { return !recorder.connectErrors.isEmpty(); }, TestWait::boundMs));
        client->emitEvent("test:echo", Json::array({"nunca"}));
        if (destroy) {
            client.reset();
        } else {
            client->dispose();
            QVERIFY(client->isDisposed());
            QVERIFY(!client->isActive());
            client->connect();   // refused after dispose
            client->emitEvent("test:echo", Json::array({"nunca"}));
        }
        const int reported = recorder.total();
        QVERIFY2(server.start(port), qPrintable(server.errorString()));
        QTest::qWait(1500);   // several reconnection delays
        QCOMPARE(recorder.total(), reported);
        QCOMPARE(handlerCalls, 0);
        if (client)
            QVERIFY(!client->isConnected());
    }

    void destroyedWhileConnecting_data()
    {
        QTest::addColumn<int>("waitMs");
        QTest::newRow("at once") << 0;
        QTest::newRow("during the handshake") << 100;
    }
    void destroyedWhileConnecting()
    {
        QFETCH(int, waitMs);
        HandmadeServer server;
        server.silent = true;
        auto client = std::make_unique<SocketIoClient>(server.baseUrl(), testOptions());
        Recorder recorder;
        recorder.attach(*client);
        QTest::qWait(waitMs);
        client.reset();
        QTest::qWait(200);
        QCOMPARE(recorder.total(), 0);
    }

    // Emits that wait in the client go on once the socket has drained, even
    // when the socket says nothing of it: here its signals are held while
    // the first packets drain, and the server pings only once a minute, so
    // nothing else would ever wake the queue.
    void queuedEmitsGoOnWhenTheDrainIsNotSignalled()
    {
        HandmadeServer server;
        SocketIoClient client(server.baseUrl(), testOptions());
        QVERIFY(QTest::qWaitFor([&] { return client.isConnected(); }, TestWait::boundMs));
        auto *socket = client.findChild<QWebSocket *>();
        QVERIFY(socket);
        const qsizetype before = server.received.size();
        constexpr int kEmits = 2000;
        const Json args = Json::array({std::string(1024, 'x')});
        {
            const QSignalBlocker silent(socket);
            for (int i = 0; i < kEmits; ++i)
                client.emitEvent("test:sink", args);
            QVERIFY(!client.isFlushed());
            // Time for the first packets to reach the server unsignalled.
            QVERIFY(QTest::qWaitFor([&] { return server.received.size() > before; }, TestWait::boundMs));
            QTest::qWait(100);
        }
        QTRY_COMPARE_WITH_TIMEOUT(server.received.size() - before, qsizetype(kEmits), 10000);
        QVERIFY(client.isFlushed());
    }
};

QTEST_GUILESS_MAIN(SocketIoServersTest)
#include "test_socket_io_servers.moc"
