/*
 * Runs SocketIoClient over a websocket connection to a server started once for the whole suite,
 * and judges it by what its signals, handlers and callbacks deliver. The address and the
 * reconnection delay are plain static functions and are tested without a connection. Elsewhere a
 * test makes its own client and usually a Recorder, steers the server by emitting "test:" events,
 * and waits in the event loop until a condition holds or a time limit passes. That something does
 * not happen is shown by a fixed pause followed by an unchanged count, so shortening a pause
 * weakens its test.
 */
#include "support/socket_io_fixture.h"

#include "services/socket_io_client.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QTest>

#include <memory>

// The real-time client against the suite's own development backend
// (support/socket_io_fixture.h): its address and settings, the connection
// and its refusals, events and acknowledgements both ways, heartbeats under
// bursts and floods, a client destroyed inside its own callbacks, lost
// acknowledgements, and its handlers.

using namespace SocketIoFixture;

// QObject has to stay the first base, as moc requires. SharedServer is inherited privately and
// brings m_server, the one server every connecting test uses; whatever a test changes on its own
// connection must therefore not outlive it.
class SocketIoClientTest : public QObject, SharedServer {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Qt Test calls this before the first test and runs none of them if it fails, so a server
        // that did not start gives one clear error instead of a timeout in each test.
        QVERIFY2(m_server.start(), qPrintable(m_server.errorString()));
    }

    void cleanupTestCase() { m_server.stop(); }

    // http becomes ws and https becomes wss, whatever the case of the scheme. Host and port are
    // kept, and path, query and fragment give way to the fixed Socket.IO ones. An address that
    // cannot be used gives an empty URL, seen here as empty text.
    void engineUrl_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("expected");
        QTest::newRow("http") << "http://127.0.0.1:3000" << "ws://127.0.0.1:3000/socket.io/?EIO=4&transport=websocket";
        // The token travels in the connect packet: https must never fall back to ws.
        QTest::newRow("https") << "https://api.intranetvarena.com.br"
                               << "wss://api.intranetvarena.com.br/socket.io/?EIO=4&transport=websocket";
        QTest::newRow("upper-case scheme") << "HTTPS://api.example.com" << "wss://api.example.com/socket.io/?EIO=4&transport=websocket";
        QTest::newRow("path, query and fragment dropped")
            << "https://api.example.com:8443/base/?x=1#f" << "wss://api.example.com:8443/socket.io/?EIO=4&transport=websocket";
        QTest::newRow("other scheme") << "ftp://api.example.com" << "";
        QTest::newRow("no host") << "http://" << "";
        QTest::newRow("not an address") << "api sem esquema" << "";
    }
    void engineUrl()
    {
        QFETCH(QString, base);
        QFETCH(QString, expected);
        QCOMPARE(SocketIoClient::engineUrl(base).toString(QUrl::FullyEncoded), expected);
    }

    // random runs from 0 to 1 and stands for a factor from 0.5 to 1.5, so 0.5 means no jitter. For
    // attempt 0 that gives 1000 ms, with 500 and 1500 as the limits.
    void reconnectDelayGrowsAndIsCapped_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<double>("random");
        QTest::addColumn<int>("expected");
        // Defaults: 1000 ms doubled per attempt, at most 5000 ms, ±50 % jitter.
        QTest::newRow("first, no jitter") << 0 << 0.5 << 1000;
        QTest::newRow("first, lowest") << 0 << 0.0 << 500;
        QTest::newRow("first, highest") << 0 << 1.0 << 1500;
        QTest::newRow("second") << 1 << 0.5 << 2000;
        QTest::newRow("third") << 2 << 0.5 << 4000;
        QTest::newRow("capped") << 3 << 0.5 << 5000;
        // Attempt 3 would be 8000 ms and is cut to 5000. A factor of 1.5 would lift that to 7500,
        // so the cap has to hold after the jitter as well.
        QTest::newRow("jitter never passes the cap") << 3 << 1.0 << 5000;
        // 2500 is half of the capped 5000. Jitter applied to the uncapped 8000 would give 4000, so
        // this row proves that the cap also comes before the jitter.
        QTest::newRow("capped, lowest") << 3 << 0.0 << 2500;
        // Doubling this often exceeds an int and even a double. The delay must end at the cap and
        // not wrap round to a negative or tiny one, which would make the client hammer the server.
        QTest::newRow("very many attempts") << 100000 << 0.5 << 5000;
    }
    void reconnectDelayGrowsAndIsCapped()
    {
        QFETCH(int, attempt);
        QFETCH(double, random);
        QFETCH(int, expected);
        QCOMPARE(SocketIoClient::reconnectDelayMs(attempt, SocketIoOptions{}, random), expected);
    }

    // One setting is unusable in each row: the transport, the address or the auth data. The auth
    // column is JSON text, where "null" means that no auth data is given; an array is valid JSON
    // but not the map that is needed.
    void refusesUnusableConfiguration_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QStringList>("transports");
        QTest::addColumn<QString>("auth");
        QTest::newRow("polling only") << "http://127.0.0.1:1" << QStringList{"polling"} << "null";
        QTest::newRow("bad address") << "mailto:ti@varena.com.br" << QStringList{"websocket"} << "null";
        QTest::newRow("auth not an object") << "http://127.0.0.1:1" << QStringList{"websocket"} << R"(["token"])";
    }
    void refusesUnusableConfiguration()
    {
        QFETCH(QString, base);
        QFETCH(QStringList, transports);
        QFETCH(QString, auth);
        SocketIoOptions options = testOptions(Json::parse(auth.toStdString()));
        options.transports = transports;
        // The error is reported from the event loop, so slots connected
        // after construction still see it.
        SocketIoClient client(base, options);
        Recorder recorder;
        recorder.attach(client);
        QVERIFY(QTest::qWaitFor([&] { return !recorder.connectErrors.isEmpty(); }, TestWait::boundMs));
        QVERIFY(recorder.connectErrors.first().at("message").is_string());
        // Inactive means that the client has given up by itself. Trying again could not help while
        // the settings stay the same, so the pause below must not bring a second error.
        QVERIFY(!client.isActive());
        QTest::qWait(300);
        QCOMPARE(recorder.connectErrors.size(), 1);
    }

    void connectsWithoutAuthAndExchangesEvents()
    {
        Recorder recorder;
        auto client = connectedClient(recorder);
        QVERIFY(client->isConnected());
        QCOMPARE(recorder.connects, 1);
        QVERIFY(!client->id().isEmpty());

        // Without auth data the server sees an empty map.
        QCOMPARE(text(ackOf(*client, "test:whoami", Json::array()).value_or(nullptr)), R"([{"auth":{}}])");

        // An event reaches both the handlers registered for its name and the general event signal,
        // which the recorder collects. Both paths are compared, and each must deliver it once.
        QList<Json> viaHandler;
        client->on("test:echoed", [&](const Json &args) { viaHandler << args; });
        const Json args = json(R"(["olá", 42, 2.5, {"lista": [1, null, true], "vazio": {}}])");
        client->emitEvent("test:echo", args);
        QVERIFY(QTest::qWaitFor([&] { return !viaHandler.isEmpty(); }, TestWait::boundMs));
        // Integers and floating numbers stay apart, keys keep their order.
        QCOMPARE(text(viaHandler.first()), text(args));
        QVERIFY(viaHandler.first()[1].is_number_integer());
        QVERIFY(viaHandler.first()[2].is_number_float());
        QCOMPARE(recorder.argsOf("test:echoed").size(), 1);
        QCOMPARE(text(recorder.argsOf("test:echoed").first()), text(args));

        // A value that is not an array is the one argument.
        client->emitEvent("test:echo", Json("único"));
        QVERIFY(QTest::qWaitFor([&] { return viaHandler.size() == 2; }, TestWait::boundMs));
        QCOMPARE(text(viaHandler.last()), R"(["único"])");
    }

    // The non-ASCII name also checks the encoding of the connect packet. A reply is the list of
    // the server's arguments, so the auth data sits in its first element.
    void authMapReachesServer()
    {
        Recorder recorder;
        const Json auth = json(R"({"token": "abc.def.ghi", "nome": "José"})");
        auto client = connectedClient(recorder, auth);
        QVERIFY(client->isConnected());
        const auto reply = ackOf(*client, "test:whoami", Json::array());
        QVERIFY(reply);
        QCOMPARE(text((*reply)[0]["auth"]), text(auth));
    }

    // The request to be refused travels in the auth data, so the connection itself succeeds and
    // the server then turns the session down. Its message and data must arrive unchanged, and the
    // client must stop: the same auth data would be refused again.
    void refusalByServerIsAConnectErrorWithoutRetry()
    {
        SocketIoClient client(m_server.baseUrl(), testOptions(json(R"({"refuse": true})")));
        Recorder recorder;
        recorder.attach(client);
        QVERIFY(QTest::qWaitFor([&] { return !recorder.connectErrors.isEmpty(); }, TestWait::boundMs));
        QCOMPARE(text(recorder.connectErrors.first()),
                 R"({"message":"Acesso recusado pelo canal de teste.","data":{"code":"refused"}})");
        QVERIFY(!client.isActive());
        // Well past several reconnection delays: nothing more happens.
        QTest::qWait(1000);
        QCOMPARE(recorder.connectErrors.size(), 1);
        QCOMPARE(recorder.connects, 0);
    }

    // The server answers with "recebido" followed by the arguments it got. The outer array is the
    // argument list, so [[1, 2]] is one argument that is itself an array and must not be flattened
    // into two.
    void ackReturnsServerReply_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<QString>("reply");
        QTest::newRow("no arguments") << "[]" << R"(["recebido"])";
        QTest::newRow("one object") << R"([{"id": 7}])" << R"(["recebido",{"id":7}])";
        QTest::newRow("several") << R"(["a", 1, false, null])" << R"(["recebido","a",1,false,null])";
        QTest::newRow("an array argument") << R"([[1, 2]])" << R"(["recebido",[1,2]])";
    }
    void ackReturnsServerReply()
    {
        QFETCH(QString, args);
        QFETCH(QString, reply);
        Recorder recorder;
        auto client = connectedClient(recorder);
        const auto got = ackOf(*client, "test:ack", Json::parse(args.toStdString()));
        QVERIFY(got);
        QCOMPARE(text(*got), reply);
    }

    // All 20 acknowledgements are pending at once, so a callback can only get the right one by its
    // id. The server sends the number back in second place: the callback for 7 gets ["recebido",7]
    // and writes 7 at index 7. An entry still at -1 was never answered.
    void eachAckReachesItsOwnCallback()
    {
        Recorder recorder;
        auto client = connectedClient(recorder);
        constexpr int kCount = 20;
        QList<int> answeredWith(kCount, -1);
        int calls = 0;
        for (int i = 0; i < kCount; ++i) {
            client->emitEvent("test:ack", Json::array({i}), [&answeredWith, &calls, i](const Json &a) {
                ++calls;
                answeredWith[i] = a.at(1).get<int>();
            });
        }
        QVERIFY(QTest::qWaitFor([&] { return calls == kCount; }, TestWait::boundMs));
        for (int i = 0; i < kCount; ++i)
            QCOMPARE(answeredWith[i], i);
        // Time for a repeated acknowledgement to arrive, which the wait above would not notice.
        QTest::qWait(100);
        QCOMPARE(calls, kCount);   // each callback at most once
    }

    void emitsMadeWhileConnectingAreSentInOrder()
    {
        SocketIoClient client(m_server.baseUrl(), testOptions());
        Recorder recorder;
        recorder.attach(client);
        std::optional<Json> ack;
        for (int i = 1; i <= 3; ++i)
            client.emitEvent("test:echo", Json::array({i}));
        client.emitEvent("test:ack", Json::array({"fila"}), [&ack](const Json &a) { ack = a; });
        // The event loop has not run since the client was made, so all four emits above were
        // queued. Without this check the test could pass on a client that was connected already.
        QVERIFY(!client.isConnected());
        // Waits for both kinds of answer, as nothing here fixes whether the last echo or the
        // acknowledgement is seen first.
        QVERIFY(QTest::qWaitFor([&] { return recorder.argsOf("test:echoed").size() == 3 && ack; }, TestWait::boundMs));
        const QList<Json> echoed = recorder.argsOf("test:echoed");
        QCOMPARE(text(echoed[0]), "[1]");
        QCOMPARE(text(echoed[1]), "[2]");
        QCOMPARE(text(echoed[2]), "[3]");
        QCOMPARE(text(*ack), R"(["recebido","fila"])");
    }

    // The phrase mixes accented letters, Japanese and emoji, which take two to four bytes each in
    // UTF-8; the emoji outside the basic plane are surrogate pairs in a QString, and one is a
    // joined sequence. Length or offset mistakes between the two encodings would show here. Both
    // directions are checked, as event and as acknowledgement.
    void unicodeRoundTrips()
    {
        Recorder recorder;
        auto client = connectedClient(recorder);
        const QString phrase = QStringLiteral("Plantão de ação: coração, maçã, pão — ñ ü ß 😀👩‍⚕️ 日本語");
        // The double braces make an object with one member, so a key with accents is tested as
        // well as a value.
        Json args = Json::array({phrase.toStdString(), {{"observação", "é😀"}}});
        client->emitEvent("test:echo", args);
        QVERIFY(QTest::qWaitFor([&] { return !recorder.argsOf("test:echoed").isEmpty(); }, TestWait::boundMs));
        const Json echoed = recorder.argsOf("test:echoed").first();
        QCOMPARE(QString::fromStdString(echoed[0].get<std::string>()), phrase);
        QCOMPARE(text(echoed), text(args));
        const auto acked = ackOf(*client, "test:ack", Json::array({phrase.toStdString()}));
        QVERIFY(acked);
        QCOMPARE(QString::fromStdString(acked->at(1).get<std::string>()), phrase);
    }

    // A disconnect ordered by the server is final: the client becomes inactive and does not
    // reconnect by itself, unlike after a ping timeout. The same object, with its listeners, can
    // still be connected again by hand.
    void serverDisconnectEndsTheSession()
    {
        Recorder recorder;
        auto client = connectedClient(recorder);
        client->emitEvent("test:kick");
        QVERIFY(QTest::qWaitFor([&] { return !recorder.disconnects.isEmpty(); }, TestWait::boundMs));
        QCOMPARE(recorder.disconnects, QStringList{"io server disconnect"});
        QVERIFY(!client->isActive());
        QTest::qWait(800);
        QCOMPARE(recorder.connects, 1);
        // The application may connect again on its own.
        client->connect();
        QVERIFY(QTest::qWaitFor([&] { return client->isConnected(); }, TestWait::boundMs));
    }

    void clientDisconnectAndConnectAgain()
    {
        Recorder recorder;
        auto client = connectedClient(recorder);
        std::optional<Json> lateAck;
        client->emitEvent("test:ack", Json::array({1}), [&lateAck](const Json &a) { lateAck = a; });
        client->disconnect();
        // Checked without running the event loop: the disconnected signal comes during the call to
        // disconnect(), not later.
        QCOMPARE(recorder.disconnects, QStringList{"io client disconnect"});
        QVERIFY(!client->isActive());
        // Emitted on a client that is neither connected nor connecting, so it is dropped and not
        // queued. If it were kept, it would be echoed ahead of "depois" after the new connection,
        // and the count at the end would be 2.
        client->emitEvent("test:echo", Json::array({"descartado"}));
        QTest::qWait(500);
        QVERIFY(!lateAck);   // its connection ended before the answer was read
        QCOMPARE(recorder.connects, 1);

        client->connect();
        QVERIFY(QTest::qWaitFor([&] { return client->isConnected(); }, TestWait::boundMs));
        client->emitEvent("test:echo", Json::array({"depois"}));
        QVERIFY(QTest::qWaitFor([&] { return !recorder.argsOf("test:echoed").isEmpty(); }, TestWait::boundMs));
        QCOMPARE(text(recorder.argsOf("test:echoed").first()), R"(["depois"])");
        QCOMPARE(recorder.argsOf("test:echoed").size(), 1);
    }

    void heartbeatKeepsTheConnection()
    {
        Recorder recorder;
        auto client = connectedClient(recorder);
        // Several server pings; the server drops a client that does not
        // answer within 2 s, and the client would report a ping timeout.
        QTest::qWait(3500);
        QVERIFY(recorder.disconnects.isEmpty());
        QVERIFY(client->isConnected());
        // isConnected() is only the client's own view. A completed acknowledgement proves that the
        // line still works in both directions.
        QVERIFY(ackOf(*client, "test:ack", Json::array()));
    }

    // Each row is a packet as the server would send it: the leading digit is its type, then come
    // the namespace, an optional id and the payload. A packet that cannot be used must be skipped
    // without ending the session or raising an event.
    void malformedPacketsAreIgnored_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::newRow("payload not JSON") << R"(2/test,["test:x",)";
        QTest::newRow("event not an array") << R"(2/test,{"a":1})";
        QTest::newRow("event without arguments") << R"(2/test,[])";
        QTest::newRow("event name not text") << R"(2/test,[1,2])";
        QTest::newRow("ack with unknown id") << R"(3/test,999["x"])";
        QTest::newRow("ack without id") << R"(3/test,["x"])";
        // Twenty digits, more than a signed 64-bit integer holds; the id must be refused, not
        // wrapped into one that may be pending.
        QTest::newRow("ack id too long") << R"(3/test,12345678901234567890["x"])";
        QTest::newRow("unknown packet type") << R"(8/test,["x"])";
        QTest::newRow("binary event") << R"(51-/test,["x",{"_placeholder":true,"num":0}])";
        // The event name is the one the test waits for, so taking it despite the foreign namespace
        // would raise the count of events to 2.
        QTest::newRow("other namespace") << R"(2/outro,["test:echoed","x"])";
        QTest::newRow("connect while connected") << R"(0/test,{"sid":"x"})";
        QTest::newRow("refusal while connected") << R"(4/test,{"message":"x"})";
        QTest::newRow("empty") << "";
    }
    void malformedPacketsAreIgnored()
    {
        QFETCH(QString, frame);
        Recorder recorder;
        auto client = connectedClient(recorder);
        client->emitEvent("test:raw", Json::array({frame.toStdString()}));
        // Emits are sent in order, so the echo comes back after the raw packet. Once it has
        // arrived, the client has dealt with that packet and survived it.
        client->emitEvent("test:echo", Json::array({"ainda aqui"}));
        QVERIFY(QTest::qWaitFor([&] { return !recorder.argsOf("test:echoed").isEmpty(); }, TestWait::boundMs));
        QCOMPARE(recorder.events.size(), 1);
        QCOMPARE(text(recorder.argsOf("test:echoed").first()), R"(["ainda aqui"])");
        QVERIFY(client->isConnected());
        QVERIFY(recorder.disconnects.isEmpty());
    }

    // Each row names the one callback that deletes the client. After that call returns, the
    // client's own code is still on the stack and must not touch its members again.
    void destroyedInsideItsOwnCallback_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("connected") << "connected";
        QTest::newRow("event handler") << "handler";
        QTest::newRow("event signal") << "signal";
        QTest::newRow("ack") << "ack";
        QTest::newRow("disconnected") << "disconnected";
    }
    void destroyedInsideItsOwnCallback()
    {
        QFETCH(QString, where);
        // The QPointer becomes null when the client is deleted. It ends the wait below, and it
        // makes a second destroy() harmless, as deleting null does nothing.
        QPointer<SocketIoClient> client = new SocketIoClient(m_server.baseUrl(), testOptions());
        int laterCalls = 0;
        auto destroy = [&client] { delete client.data(); };
        if (where == "connected")
            QObject::connect(client, &SocketIoClient::connected, destroy);
        // Registered before the counting handler, so that in the "handler" row the deletion
        // happens while another handler for the same event is still due.
        client->on("test:echoed", [&](const Json &) {
            if (where == "handler")
                destroy();
        });
        client->on("test:echoed", [&](const Json &) { ++laterCalls; });   // must not run after a destroy
        QObject::connect(client, &SocketIoClient::event, [&](const QString &, const Json &) {
            if (where == "signal")
                destroy();
        });
        QObject::connect(client, &SocketIoClient::disconnected, [&](const QString &) {
            if (where == "disconnected")
                destroy();
        });
        client->emitEvent("test:ack", Json::array(), [&](const Json &) {
            if (where == "ack")
                destroy();
        });
        client->emitEvent("test:echo", Json::array({1}));
        client->emitEvent("test:echo", Json::array({2}));   // arrives in the same burst
        // Makes the server end the session, so the "disconnected" row gets its signal; in the
        // other rows the client is meant to be gone by then or soon after.
        client->emitEvent("test:kick");
        QVERIFY(QTest::qWaitFor([&] { return client.isNull(); }, TestWait::boundMs));
        QTest::qWait(300);   // whatever the socket still had to deliver
        // Only the "handler" row demands zero: in the others the counting handler may run properly
        // before the client is destroyed.
        QVERIFY(where != "handler" || laterCalls == 0);
    }

    // The server asks for an acknowledgement ("421[...]"): the first
    // responder's return answers it ("431[...]"); plain handlers answer
    // nothing, and every handler still runs.
    void serverAckRequestIsAnswered_data()
    {
        QTest::addColumn<QString>("reply");      // what the responder returns; "-" for no responder
        QTest::addColumn<QString>("answered");   // what the server got back
        QTest::newRow("a list is the arguments") << R"(["sim", 7])" << R"(["sim",7])";
        QTest::newRow("another value is the one argument") << R"({"ok": true})" << R"([{"ok":true}])";
        QTest::newRow("an empty list: no arguments") << "[]" << "[]";
        QTest::newRow("no responder: no answer") << "-" << R"({"error":"operation has timed out"})";
    }
    void serverAckRequestIsAnswered()
    {
        QFETCH(QString, reply);
        QFETCH(QString, answered);
        Recorder recorder;
        auto client = connectedClient(recorder);
        QList<Json> seen;
        // A plain handler sees the question but its run is no answer. It is registered in each
        // row, including the one without a responder.
        client->on("test:question", [&seen](const Json &args) { seen << args; });
        if (reply != u"-") {
            client->answer("test:question", [reply, &seen](const Json &args) {
                seen << args;
                return Json::parse(reply.toStdString());
            });
            client->answer("test:question", [](const Json &) { return Json("segundo"); });   // never the answer
        }
        // The first two values are for the server: the event to ask with and how long to wait for
        // the answer. The rest are the arguments the client sees. The row without a responder has
        // to sit out the wait, hence the short 300 there; the others get 5000, so a slow machine
        // does not turn an answer into a timeout.
        client->emitEvent("test:ask", Json::array({"test:question", reply == u"-" ? 300 : 5000, "pergunta", 1}));
        QVERIFY(QTest::qWaitFor([&] { return !recorder.argsOf("test:answered").isEmpty(); }, TestWait::boundMs));
        QCOMPARE(text(recorder.argsOf("test:answered").first().at(0)), answered);
        // The handler and the first responder each note the arguments, which makes 2, or 1 without
        // a responder. The second responder notes nothing; its "segundo" would show up in the
        // answer compared above.
        QCOMPARE(seen.size(), reply == u"-" ? 1 : 2);
        QCOMPARE(text(seen.first()), R"(["pergunta",1])");
        QCOMPARE(recorder.argsOf("test:question").size(), 1);
    }

    // A server that refuses with a bare text instead of an object.
    void refusalWithABareText()
    {
        // The bare text is wrapped into an object under "message", so whoever handles a connect
        // error can read that member for either kind of refusal.
        SocketIoClient client(m_server.baseUrl(), testOptions(json(R"({"refuseWithText": "Token inválido."})")));
        Recorder recorder;
        recorder.attach(client);
        QVERIFY(QTest::qWaitFor([&] { return !recorder.connectErrors.isEmpty(); }, TestWait::boundMs));
        QCOMPARE(text(recorder.connectErrors.first()), R"({"message":"Token inválido."})");
        QVERIFY(!client.isActive());
        QTest::qWait(1000);   // several reconnection delays: no retry
        QCOMPARE(recorder.connectErrors.size(), 1);
        QCOMPARE(recorder.connects, 0);
    }

    // Over a slow line, a burst of the client's own emits does not hold its
    // pongs back: the server reads one before the burst is half through, and
    // keeps the connection.
    void pongNeverWaitsBehindOwnBurst()
    {
        Recorder recorder;
        auto client = connectedClient(recorder);
        // Waiting for this acknowledgement makes sure the line is slow before the burst begins;
        // otherwise the first emits could pass at full speed.
        QVERIFY(ackOf(*client, "test:throttle", Json::array({20})));
        // 160 emits of 64 KiB are 10 MiB in all, enough to keep the slowed line busy over many
        // pings.
        constexpr int kBurst = 160;
        const Json args = Json::array({std::string(64 * 1024, 'x')});
        for (int i = 0; i < kBurst; ++i) {
            client->emitEvent("test:sink", args);
            // Building the burst is the test's own work: the client still
            // gets its turns to answer pings meanwhile.
            if (i % 16 == 15)
                QCoreApplication::processEvents();
        }
        // Emitted last, so the server answers it after it has read the whole burst; the reply is
        // the number of "test:sink" events it counted.
        std::optional<Json> sunk;
        client->emitEvent("test:sunk", Json::array(), [&sunk](const Json &a) { sunk = a; });
        // The slowed line needs far more than the usual time limit. The wait also ends on a
        // disconnect, so that the next check fails at once and names the reason.
        QVERIFY(QTest::qWaitFor([&] { return sunk || !recorder.disconnects.isEmpty(); }, 120000));
        QVERIFY2(recorder.disconnects.isEmpty(), qPrintable(recorder.disconnects.join(u',')));
        QCOMPARE(sunk->at(0).get<int>(), kBurst);
        const auto pongs = ackOf(*client, "test:pongs", Json::array());
        QVERIFY(pongs);
        const Json &atPong = pongs->at(0);
        // The list holds, for each pong, how many of the burst's events the server had read when
        // it came. A value below 80 means a pong went ahead of at least half the burst; pongs
        // queued behind it would show numbers near 160.
        QVERIFY2(std::any_of(atPong.begin(), atPong.end(), [](const Json &n) { return n.get<int>() < kBurst / 2; }),
                 qPrintable(text(atPong)));
        QVERIFY(recorder.disconnects.isEmpty());
    }

    // Every server ping on the connected session is told; isFlushed() holds
    // once what was emitted has left the client for the system's socket.
    void heartbeatsAndFlushedEmits()
    {
        Recorder recorder;
        auto client = connectedClient(recorder);
        QList<bool> beats;
        QObject::connect(client.get(), &SocketIoClient::heartbeat, [&](bool flushed) { beats << flushed; });
        QVERIFY(client->isFlushed());
        client->emitEvent("test:sink", Json::array({std::string(256 * 1024, 'x')}));
        // Checked before the event loop runs again, while the 256 KiB are still with the client. A
        // client that reported them as flushed here would mislead anyone waiting to close it
        // without loss.
        QVERIFY(!client->isFlushed());
        QTRY_VERIFY(client->isFlushed());
        // Beats noted while the large emit was still leaving may rightly say false. They are
        // dropped, so the first one looked at below belongs to a client with nothing left to send.
        beats.clear();
        QTRY_VERIFY(beats.size() >= 2);   // a ping every 500 ms
        QCOMPARE(beats.first(), true);
    }

    // 10,000 events each taking the handler a millisecond, then a server that
    // pings no more: the heartbeat deadline passes while they are handled,
    // and every one of them is still delivered, in order, before the loss.
    void receivedEventsOutliveTheHeartbeatDeadline()
    {
        Recorder recorder;
        auto client = connectedClient(recorder);
        constexpr int kEvents = 10000;
        QList<int> ticks;
        int ticksAtLoss = -1;
        bool doneBeforeLoss = false;
        // The loop holds the thread for 1,000,000 ns, a millisecond, instead of returning to the
        // event loop. Over 10,000 events that is at least 10 seconds, during which the heartbeat
        // deadline falls due with received events still waiting.
        client->on("test:tick", [&ticks](const Json &args) {
            ticks << args.at(0).get<int>();
            QElapsedTimer busy;
            busy.start();
            while (busy.nsecsElapsed() < 1000000) {
            }
        });
        // The counts are taken inside the signal, at the moment of the loss. Read after the wait,
        // they could include events delivered too late. The check for a negative value keeps the
        // first loss only, as the client reconnects later.
        QObject::connect(client.get(), &SocketIoClient::disconnected, [&](const QString &) {
            if (ticksAtLoss < 0) {
                ticksAtLoss = int(ticks.size());
                doneBeforeLoss = !recorder.argsOf("test:flood-done").isEmpty();
            }
        });
        client->emitEvent("test:flood-then-silence", Json::array({kEvents}));
        QVERIFY(QTest::qWaitFor([&] { return !recorder.disconnects.isEmpty(); }, 120000));
        QCOMPARE(recorder.disconnects.first(), "ping timeout");
        QCOMPARE(ticksAtLoss, kEvents);
        QVERIFY(doneBeforeLoss);
        for (int i = 0; i < kEvents; ++i)
            QCOMPARE(ticks.at(i), i);
        QVERIFY(client->isActive());   // and it reconnects
        QVERIFY(QTest::qWaitFor([&] { return client->isConnected(); }, TestWait::boundMs));
    }

    // An acknowledgement that can no longer come is reported, once, and
    // never together with the acknowledgement itself.
    void lostAcknowledgementsAreReported_data()
    {
        // Each row is another way to lose the answer: the session ended by either side, an emit
        // made while there is no connection, or one queued for a connection that is then refused.
        QTest::addColumn<QString>("how");
        QTest::newRow("server disconnect") << "kick";
        QTest::newRow("client disconnect") << "disconnect";
        QTest::newRow("emitted while idle") << "idle";
        QTest::newRow("queued, then refused") << "refused";
    }
    void lostAcknowledgementsAreReported()
    {
        QFETCH(QString, how);
        Recorder recorder;
        std::unique_ptr<SocketIoClient> client;
        // This client must not be connected yet: the emit below has to be queued first and the
        // refusal has to come afterwards.
        if (how == u"refused") {
            client = std::make_unique<SocketIoClient>(m_server.baseUrl(), testOptions(json(R"({"refuse": true})")));
            recorder.attach(*client);
        } else {
            client = connectedClient(recorder);
        }
        int acked = 0;
        int lost = 0;
        int answeredLost = 0;
        // Makes an acknowledgement callback that adds one to the given counter, which must outlive
        // the client's use of it.
        const auto count = [](int *n) { return [n](const Json &) { ++*n; }; };
        if (how == u"kick" || how == u"disconnect") {
            // One answered before the end: its lost-notice never runs.
            QVERIFY(QTest::qWaitFor([&] { return client->isConnected(); }, TestWait::boundMs));
            int answered = 0;
            client->emitEvent("test:ack", Json::array(), count(&answered), [&answeredLost] { ++answeredLost; });
            QVERIFY(QTest::qWaitFor([&] { return answered == 1; }, TestWait::boundMs));
        }
        // Disconnected before the emit, so the acknowledgement is lost from the start. The notice
        // must still come, or a caller would wait for ever.
        if (how == u"idle")
            client->disconnect();
        // "test:sink" is never acknowledged.
        client->emitEvent("test:sink", Json::array(), count(&acked), [&lost] { ++lost; });
        // The end is requested after the emit, so its acknowledgement is pending when the session
        // closes.
        if (how == u"kick")
            client->emitEvent("test:kick");
        else if (how == u"disconnect")
            client->disconnect();
        QVERIFY(QTest::qWaitFor([&] { return lost == 1; }, TestWait::boundMs));
        // Room for a second notice or a late acknowledgement; the wait above stops at the first
        // notice and would miss either.
        QTest::qWait(300);
        QCOMPARE(lost, 1);
        QCOMPARE(acked, 0);
        QCOMPARE(answeredLost, 0);
    }

    // dispose() differs from disconnect(): pending notices are dropped without a call. An owner
    // can therefore dispose of the client while taking itself down, without its callbacks running
    // afterwards.
    void lostAcknowledgementsAreSilentAfterDispose()
    {
        Recorder recorder;
        auto client = connectedClient(recorder);
        int lost = 0;
        client->emitEvent("test:sink", Json::array(), [](const Json &) {}, [&lost] { ++lost; });
        client->dispose();
        QTest::qWait(300);
        QCOMPARE(lost, 0);
    }

    // The flag of the connected signal is false for the first connection and true for a later one
    // of the same client, even when the application asked for it with connect().
    void connectedTellsAReconnection()
    {
        Recorder recorder;
        auto client = connectedClient(recorder);
        QCOMPARE(recorder.reconnections, QList<bool>{false});
        client->emitEvent("test:kick");
        QVERIFY(QTest::qWaitFor([&] { return !recorder.disconnects.isEmpty(); }, TestWait::boundMs));
        client->connect();
        QVERIFY(QTest::qWaitFor([&] { return recorder.connects == 2; }, TestWait::boundMs));
        QCOMPARE(recorder.reconnections, (QList<bool>{false, true}));
    }

    void offDropsHandlers()
    {
        Recorder recorder;
        auto client = connectedClient(recorder);
        QStringList calls;
        // Declared ahead of the first handler because that handler captures it by reference. It is
        // still -1 when the handler is registered, but holds the real id before any event can
        // arrive.
        SocketIoClient::HandlerId second = -1;
        const SocketIoClient::HandlerId first = client->on("test:echoed", [&](const Json &) {
            calls << "primeiro";
            client->off("test:echoed", second);   // a later one dropped now does not run
        });
        second = client->on("test:echoed", [&](const Json &) { calls << "segundo"; });
        client->on("test:echoed", [&](const Json &) { calls << "terceiro"; });
        client->emitEvent("test:echo", Json::array({1}));
        // Waits on the recorder, which listens to the event signal and not through on(). The wait
        // therefore also works in the last step, where no handler is left.
        QVERIFY(QTest::qWaitFor([&] { return recorder.argsOf("test:echoed").size() == 1; }, TestWait::boundMs));
        QCOMPARE(calls, (QStringList{"primeiro", "terceiro"}));

        // One id drops one handler. With the second gone since the first event, only "terceiro"
        // runs for event 2, making three calls in all.
        client->off("test:echoed", first);
        client->emitEvent("test:echo", Json::array({2}));
        QVERIFY(QTest::qWaitFor([&] { return recorder.argsOf("test:echoed").size() == 2; }, TestWait::boundMs));
        QCOMPARE(calls, (QStringList{"primeiro", "terceiro", "terceiro"}));

        // Without an id, all handlers for the name are dropped, so the third event adds no call.
        client->off("test:echoed");
        client->emitEvent("test:echo", Json::array({3}));
        QVERIFY(QTest::qWaitFor([&] { return recorder.argsOf("test:echoed").size() == 3; }, TestWait::boundMs));
        QCOMPARE(calls.size(), 3);   // the signal still tells of the event
    }
};

// The client needs an event loop for its socket and timers but no windows, so the suite runs
// without a display.
QTEST_GUILESS_MAIN(SocketIoClientTest)
#include "test_socket_io_client.moc"
