// Throughput of the Socket.IO client through the local devserver: N events
// from the server to the client, N from the client to the server, and N
// round trips (each emit answered by the server with an event), the last
// also with the server not reading for a second while they are queued;
// with the client's CPU time per event (the server is a child process and
// is not counted). Build with -DVARENA_BUILD_BENCH=ON and a Release
// configuration for meaningful figures; run bench_socketio [events].

#include "support/devserver_process.h"

#include "services/socket_io_client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <optional>

namespace {

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// A chat-message-sized payload, with accents and an emoji.
const Json kPayload = Json::parse(R"({"sender_id": 12, "recipient_id": 34, "text": "Bom dia! O plantão de amanhã está confirmado 😀", "type": "text", "file_name": null, "is_read": false, "timestamp": "2025-03-14T09:30:00"})");

// Runs the event loop until quit() or the time limit. (QTest::qWaitFor
// sleeps between its checks, which would count as transfer time.)
bool runLoop(QEventLoop &loop, int timeoutMs)
{
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    limit.start(timeoutMs);
    loop.exec();
    return limit.isActive();
}

struct Measure {
    QElapsedTimer wall;
    double cpuStart = 0;
    void start()
    {
        cpuStart = cpuSeconds();
        wall.start();
    }
    // unit names what one event is per second; idleMs is a wait of the
    // server's own that the rate leaves out.
    void report(const char *label, int events, const char *unit = "events/s", int idleMs = 0) const
    {
        if (!label)   // warm-up
            return;
        const double seconds = double(wall.nsecsElapsed()) / 1e9;
        const double cpu = cpuSeconds() - cpuStart;
        std::printf("%-18s %7d events  %8.3f s  %10.0f %s  %7.2f us CPU/event\n", label, events, seconds,
                    events / std::max(1e-3, seconds - idleMs / 1000.0), unit, cpu * 1e6 / events);
    }
};

bool serverToClient(SocketIoClient &client, int count, const char *label)
{
    int ticks = 0;
    QEventLoop loop;
    QObject context;
    QObject::connect(&client, &SocketIoClient::event, &context, [&](const QString &name, const Json &) {
        if (name == QLatin1String("test:tick"))
            ++ticks;
        else if (name == QLatin1String("test:flood-done"))
            loop.quit();
    });
    Measure measure;
    measure.start();
    client.emitEvent("test:flood", Json::array({count, kPayload}));
    if (!runLoop(loop, 120000) || ticks != count) {
        std::fprintf(stderr, "%s: received %d of %d\n", label ? label : "warm-up", ticks, count);
        return false;
    }
    measure.report(label, count);
    return true;
}

bool clientToServer(SocketIoClient &client, int count, const char *label)
{
    std::optional<int> counted;
    QEventLoop loop;
    auto onCount = [&](const Json &args) {
        counted = args.at(0).get<int>();
        loop.quit();
    };
    client.emitEvent("test:sunk", Json::array(), onCount);
    if (!runLoop(loop, 10000))
        return false;
    const int before = *counted;
    counted.reset();

    Measure measure;
    measure.start();
    for (int i = 0; i < count; ++i)
        client.emitEvent("test:sink", Json::array({i, kPayload}));
    // Events are handled in order, so the count answers after all of them.
    client.emitEvent("test:sunk", Json::array(), onCount);
    if (!runLoop(loop, 120000) || *counted - before != count) {
        std::fprintf(stderr, "%s: the server counted %d of %d\n", label ? label : "warm-up",
                     counted.value_or(before) - before, count);
        return false;
    }
    measure.report(label, count);
    return true;
}

// count emits of "test:echo", each answered by "test:echoed", all emitted at
// once. With stallMs the server first stops reading for that long, so that
// the emits pile up in the client while it does.
bool roundTrips(SocketIoClient &client, int count, int stallMs, const char *label)
{
    if (stallMs > 0) {
        std::optional<Json> stalled;
        client.emitEvent("test:stall", Json::array({stallMs}), [&](const Json &args) { stalled = args; });
        QEventLoop wait;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
            if (stalled)
                wait.quit();
        });
        poll.start(1);
        if (!runLoop(wait, 10000))
            return false;
    }
    int answers = 0;
    QEventLoop loop;
    QObject context;
    QObject::connect(&client, &SocketIoClient::event, &context, [&](const QString &name, const Json &) {
        if (name == QLatin1String("test:echoed") && ++answers == count)
            loop.quit();
    });
    Measure measure;
    measure.start();
    for (int i = 0; i < count; ++i)
        client.emitEvent("test:echo", Json::array({i, kPayload}));
    if (!runLoop(loop, 120000)) {
        std::fprintf(stderr, "%s: %d of %d answers\n", label ? label : "warm-up", answers, count);
        return false;
    }
    measure.report(label, count, stallMs > 0 ? "round trips/s after the stall" : "round trips/s", stallMs);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 10000;
    if (count <= 0) {
        std::fprintf(stderr, "usage: bench_socketio [events]\n");
        return 2;
    }

    DevServerProcess server({.testRealtime = true});
    if (!server.start()) {
        std::fprintf(stderr, "%s\n", qPrintable(server.errorString()));
        return 1;
    }
    SocketIoOptions options;
    options.nsp = QStringLiteral("/test");
    SocketIoClient client(server.baseUrl(), options);
    if (!QTest::qWaitFor([&] { return client.isConnected(); }, 10000)) {
        std::fprintf(stderr, "no connection to the devserver\n");
        return 1;
    }

    // Warm-up (JIT on the server side, allocations on ours), not reported.
    if (!serverToClient(client, 1000, nullptr) || !clientToServer(client, 1000, nullptr)
        || !roundTrips(client, 1000, 0, nullptr))
        return 1;
    std::printf("Socket.IO client benchmark, payload %zu bytes of JSON per event\n", kPayload.dump().size());
    const bool ok = serverToClient(client, count, "server -> client") && clientToServer(client, count, "client -> server")
        && roundTrips(client, count, 0, "round trips") && roundTrips(client, count, 1000, "with 1 s stall");
    client.dispose();
    return ok ? 0 : 1;
}
