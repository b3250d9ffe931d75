// Start-up and load of the application, measured several times each:
//   (a) floor    a process that shows a bare Qt window, until its first paint
//   (b) start    a process that starts the application exactly as main() does,
//                until the login screen's first paint
//   (c) load     from the sign-in reply to the dashboard with every section's
//                first load answered, against the devserver on loopback
//   (d) memory   resident memory after (c), against the floor process's
//   (e) stall    the longest gap of a 1 ms timer during (c)
//
// (a) and (b) run this same program again as a child process ("--child bare"
// or "--child app") and time it from QProcess::start to the line the child
// prints when a paint event reaches the window (bare) or the login screen
// (app). The child's code is the application's main() plus an event filter
// that only watches: the application itself carries no measuring hook.
// Beside this program an intranet-varena.ini points the application at the
// devserver while the bench runs.
// (c) to (e) run in this process: a signed-in admin, the dashboard built the
// way the login screen builds it, and a network manager that counts the
// requests it starts and finishes; the load ends when the last one finishes
// and the dashboard has no piece left to build.
//
// It also prints the requests of the last run of (c) with their times, the
// slowest single request of each run beside (c), and each section built
// alone in a host as wide as the dashboard's stack: its constructor, the
// longest stall until its first loads are answered, the memory it added and
// its requests (the figure a new section or card reports).
//
// Beside (e) it names the longest turn of each run: every event the event
// loop delivers during (c) is timed (the application's notify), and the
// deliveries inside the longest gap of the timer are printed, longest first,
// as the event, its receiver (a reply by its address) and, for a piece of a
// page built in turns, the piece's name.
//
//   bench_startup [runs] [--no-sections]   (default 5; needs node and devserver/node_modules)

#include "list_bench.h"
#include "startup/measures.h"

#include "app/app_setup.h"
#include "app/dashboard_sections.h"
#include "app/my_app.h"
#include "controllers/reference_data.h"
#include "platform/credential_store.h"
#include "platform/platform_services.h"
#include "platform/preference_store.h"
#include "providers/user_profile_provider.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/shell/login_screen.h"
#include "services/shell/auth_service.h"
#include "utils/api_constants.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"
#include "support/child_process.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <utility>
#include <map>
#include <string>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

using namespace StartupMeasures;

constexpr int kWaitMs = 60000;

// Prints "PAINTED <resident kB>" at the first paint of a widget of the given
// class (any widget when empty) and quits.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const char *className) : m_className(className) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!m_done && event->type() == QEvent::Paint && watched->isWidgetType()
            && (!*m_className || watched->inherits(m_className))) {
            m_done = true;
            // After this paint's own work, so the frame is complete.
            QTimer::singleShot(0, qApp, [] {
                std::printf("PAINTED %ld\n", residentKb());
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    const char *m_className;
    bool m_done = false;
};

int runChild(int argc, char **argv, bool app)
{
    QApplication application(argc, argv);
    FirstPaint watcher(app ? "LoginScreen" : "");
    application.installEventFilter(&watcher);
    if (!app) {
        QWidget window;
        window.resize(1280, 800);
        window.show();
        return application.exec();
    }
    AppSetup::initialize(application);
    MyApp window;
    window.resize(1280, 800);
    window.show();
    return application.exec();
}

struct Figures {
    std::vector<double> values;
    void add(double v) { values.push_back(v); }
    double min() const { return *std::min_element(values.begin(), values.end()); }
    double max() const { return *std::max_element(values.begin(), values.end()); }
    double median() const
    {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
};

void print(const char *name, const Figures &f, const char *unit)
{
    std::printf("%-38s min %9.1f  median %9.1f  max %9.1f %s\n", name, f.min(), f.median(), f.max(), unit);
}

// One child run: milliseconds to its paint line and its resident memory.
bool timeChild(const QString &mode, double *ms, long *kb)
{
    QProcess child;
    ChildProcess::endWithParent(child);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    child.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), mode});
    static const QRegularExpression painted(QStringLiteral("^PAINTED (-?\\d+)$"), QRegularExpression::MultilineOption);
    QByteArray out;
    QRegularExpressionMatch match;
    while (timer.elapsed() < kWaitMs && child.state() != QProcess::NotRunning) {
        child.waitForReadyRead(50);
        out += child.readAllStandardOutput();
        match = painted.match(QString::fromLatin1(out));
        if (match.hasMatch())
            break;
    }
    *ms = double(timer.nsecsElapsed()) / 1e6;
    if (!child.waitForFinished(5000))
        child.kill();
    if (!match.hasMatch()) {
        std::fprintf(stderr, "child %s did not paint:\n%s\n", qPrintable(mode), child.readAllStandardError().constData());
        return false;
    }
    *kb = match.captured(1).toLong();
    return true;
}

// The application's network manager, counting what it starts and finishes
// and keeping when each request of the current run started and ended.
class CountingNetwork : public QNetworkAccessManager {
public:
    struct Request {
        QString what;   // "GET /api/..."
        qint64 startedNs = 0;
        qint64 finishedNs = -1;
        bool dropped = false;   // deleted before it finished
    };

    int started = 0;
    int finished = 0;
    QElapsedTimer clock;
    qint64 lastFinishedNs = 0;
    std::vector<Request> requests;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        QNetworkReply *reply = QNetworkAccessManager::createRequest(op, request, data);
        ++started;
        static const char *const verbs[] = {"?", "HEAD", "GET", "PUT", "POST", "DELETE", "CUSTOM"};
        const QByteArray custom = request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
        const QUrl url = request.url();
        const size_t index = requests.size();
        requests.push_back({QString::fromLatin1(custom.isEmpty() ? QByteArray(verbs[std::clamp(int(op), 0, 6)]) : custom)
                                + QLatin1Char(' ')
                                + url.path() + (url.hasQuery() ? QLatin1Char('?') + url.query() : QString()),
                            clock.nsecsElapsed()});
        // A reply deleted before it finished (its load was dropped, say for
        // a newer one) is over too: it never emits finished.
        auto over = std::make_shared<bool>(false);
        connect(reply, &QNetworkReply::finished, this, [this, index, over] {
            if (std::exchange(*over, true))
                return;
            ++finished;
            lastFinishedNs = clock.nsecsElapsed();
            if (index < requests.size())
                requests[index].finishedNs = lastFinishedNs;
        });
        connect(reply, &QObject::destroyed, this, [this, index, over] {
            if (std::exchange(*over, true))
                return;
            ++finished;
            if (index < requests.size()) {
                requests[index].finishedNs = clock.nsecsElapsed();
                requests[index].dropped = true;
            }
        });
        return reply;
    }
};

// The devserver on a free loopback port; its base address, or empty.
QString startDevServer(QProcess &server)
{
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (node.isEmpty())
        return {};
    ChildProcess::endWithParent(server);
    server.setWorkingDirectory(QStringLiteral(VARENA_DEVSERVER_DIR));
    server.start(node, {QStringLiteral("server.js"), QStringLiteral("--host"), QStringLiteral("127.0.0.1"),
                        QStringLiteral("--port"), QStringLiteral("0")});
    static const QRegularExpression listening(QStringLiteral("DEVSERVER_LISTENING port=(\\d+)"));
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 20000 && server.state() != QProcess::NotRunning) {
        server.waitForReadyRead(100);
        out += server.readAllStandardOutput();
        const QRegularExpressionMatch m = listening.match(QString::fromLatin1(out));
        if (m.hasMatch())
            return QStringLiteral("http://127.0.0.1:") + m.captured(1);
    }
    return {};
}

// Waits until nothing is under way and nothing new started for 300 ms,
// and, given the page being built, until none of its pieces is left to
// build (a section built in turns starts its loads when it is made, which
// on a slow machine comes later than 300 ms after the last reply).
bool settle(const CountingNetwork &network, const QWidget *building = nullptr)
{
    int seen = -1;
    QElapsedTimer quiet;
    quiet.start();
    QPointer<const QWidget> page(building);
    return ListBench::waitFor([&] {
        bool piecesLeft = false;
#ifdef VARENA_BUILD_TURNS
        piecesLeft = page && BuildTurns::pending(page);
#endif
        if (piecesLeft || network.started != network.finished || network.started != seen) {
            seen = network.started;
            quiet.restart();
            return false;
        }
        return quiet.elapsed() >= 300;
    }, kWaitMs);
}

template<typename T>
bool waitTask(QCoro::Task<T> task, T *out)
{
    bool done = false;
    bool ok = false;
    auto runner = [](QCoro::Task<T> t, T *o, bool *d, bool *k) -> QCoro::Task<> {
        try {
            *o = co_await std::move(t);
            *k = true;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s\n", e.what());
        }
        *d = true;
    }(std::move(task), out, &done, &ok);
    if (!ListBench::waitFor([&] { return done; }, kWaitMs))
        return false;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, qstrcmp(argv[2], "app") == 0);

    TimedApplication app(argc, argv);
    // The figures only; the clients' debug lines would drown them.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    const int runs = argc >= 2 ? std::max(1, QByteArray(argv[1]).toInt()) : 5;
    // "--no-sections" leaves out the table of sections (for a profile of (c) alone).
    const bool sections = !(argc >= 3 && qstrcmp(argv[2], "--no-sections") == 0);

    QProcess server;
    const QString base = startDevServer(server);
    if (base.isEmpty()) {
        std::fprintf(stderr, "devserver did not start (node and devserver/node_modules needed)\n");
        return 1;
    }
    // The installation setting the application reads beside its executable:
    // the child started as the application talks to the devserver only.
    const QString ini = QCoreApplication::applicationDirPath() + QStringLiteral("/intranet-varena.ini");
    {
        QFile file(ini);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 1;
        file.write("[backend]\nbase_url=" + base.toUtf8() + "\n");
    }

    Figures floor, start, floorKb;
    for (int i = 0; i < runs; ++i) {
        double ms = 0;
        long kb = 0;
        if (!timeChild(QStringLiteral("bare"), &ms, &kb))
            return 1;
        floor.add(ms);
        floorKb.add(double(kb));
        if (!timeChild(QStringLiteral("app"), &ms, &kb))
            return 1;
        start.add(ms);
    }

    AppSetup::initialize(app);
    ApiConstants::setBaseUrl(base);
    CountingNetwork network;
    network.clock.start();
    Platform::setNetwork(&network);
    Platform::setCredentialStore(std::make_unique<MemoryCredentialStore>());
    Platform::setPreferenceStore(std::make_unique<MemoryPreferenceStore>());

    app.clock = &network.clock;
    Figures load, slowest, stall, rss, requestsPerRun, made;
    // The largest holders of resident memory after the last run of (c).
    std::vector<std::pair<QString, long>> holders;
    // Per run: the longest turn and what was delivered in it.
    std::vector<std::pair<double, std::vector<TimedApplication::Delivery>>> longestTurns;
    // Per run: the passes of the event loop that ended inside the longest turn.
    std::vector<int> longestPasses;
    app.watchPasses();
#ifdef VARENA_BUILD_TURNS
    // Every piece of a page built in turns while (c) records: the longest
    // time each one took.
    std::map<std::string, Figures> pieceMs;
    BuildTurns::setObserver([&](const char *name, qint64 ns) {
        if (app.recording)
            pieceMs[name].add(double(ns) / 1e6);
    });
#endif
    auto window = std::make_unique<MyApp>();
    window->resize(1280, 800);
    window->show();
    std::vector<CountingNetwork::Request> lastRun;
    int loadStarted = 0;
    int loadFinished = 0;
    for (int i = 0; i < runs; ++i) {
        network.requests.clear();
        Json reply;
        if (!waitTask(AuthService::login(QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123")), &reply))
            return 1;
        const int userId = reply.at("user_id").get<int>();

        // From here: the sign-in reply is in.
        const qint64 t0 = network.clock.nsecsElapsed();
        StallMeter meter(network.clock);
        meter.start();
        app.deliveries.clear();
        app.awakes.clear();
        app.recording = true;
        // As the sign-in form does: the profile, then the dashboard.
        bool loaded = false;
        waitTask(window->provider<UserProfileProvider>()->fetchUserProfile(userId), &loaded);
        // The dashboard is made and shown in this call, outside any event
        // delivery: its time is a turn of its own.
        QElapsedTimer making;
        making.start();
        window->navigator()->replaceNamed(Routes::dashboard, userId);
        made.add(double(making.nsecsElapsed()) / 1e6);
        const bool settled = settle(network, window->navigator()->top());
        const double longest = meter.stop();
        app.recording = false;
        longestTurns.emplace_back(longest, deliveriesIn(app.deliveries, meter.longestFrom(), meter.longestTo()));
        {
            // The dispatcher's awake() ends a pass of QEventLoop::exec.
            const qint64 from = meter.longestFrom(), to = meter.longestTo();
            longestPasses.push_back(int(std::count_if(app.awakes.begin(), app.awakes.end(),
                                                      [&](qint64 at) { return at > from && at < to; })));
            if (qEnvironmentVariableIsSet("VARENA_BENCH_TIMELINE")) {
                std::vector<std::pair<qint64, QString>> line;
                for (const auto &d : app.deliveries)
                    if (d.endNs > from && d.startNs < to && d.endNs - d.startNs > 500'000)
                        line.emplace_back(d.startNs, QStringLiteral("%1 ms ").arg(double(d.endNs - d.startNs) / 1e6, 0, 'f', 1) + d.what);
                for (qint64 at : app.awakes)
                    if (at > from && at < to)
                        line.emplace_back(at, QStringLiteral("-- awake"));
                std::sort(line.begin(), line.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
                for (const auto &[at, what] : line)
                    std::fprintf(stderr, "TL %7.1f %s\n", double(at - from) / 1e6, qPrintable(what));
            }
        }
        if (!settled) {
            std::fprintf(stderr, "the dashboard's loads did not finish (%d started, %d finished)\n", network.started,
                         network.finished);
            for (const auto &r : network.requests)
                if (r.finishedNs < 0 || r.startedNs > network.clock.nsecsElapsed() - qint64(kWaitMs) * 1'000'000)
                    std::fprintf(stderr, "  %s: started at %.0f ms, %s\n", qPrintable(r.what), double(r.startedNs) / 1e6,
                                 r.finishedNs < 0 ? "still open"
                                                  : qPrintable(QStringLiteral("%1 ms%2")
                                                                   .arg(double(r.finishedNs - r.startedNs) / 1e6, 0, 'f', 0)
                                                                   .arg(r.dropped ? QStringLiteral(", dropped") : QString())));
            return 1;
        }
        if (const auto dropped = std::count_if(network.requests.begin(), network.requests.end(),
                                               [](const auto &r) { return r.dropped; }))
            std::fprintf(stderr, "run %d: %d request(s) deleted before they finished\n", i, int(dropped));
        load.add(double(network.lastFinishedNs - t0) / 1e6);
        if (qEnvironmentVariableIsSet("VARENA_BENCH_COUNT")) {
            QHash<QString, int> tops;
            for (QWidget *w : QApplication::topLevelWidgets())
                tops[QString::fromLatin1(w->metaObject()->className())]++;
            QStringList t;
            for (auto it = tops.begin(); it != tops.end(); ++it) t << it.key() + QLatin1Char('=') + QString::number(it.value());
            std::fprintf(stderr, "COUNT run %d widgets %d objects-under-app %d tops %s\n", i, int(QApplication::allWidgets().size()),
                         int(app.findChildren<QObject *>().size()), qPrintable(t.join(QLatin1Char(' '))));
        }
        // Every request after the sign-in reply, and whether it ended (a
        // reply, or dropped with its load).
        for (const CountingNetwork::Request &r : network.requests) {
            if (r.startedNs < t0)
                continue;
            ++loadStarted;
            if (r.finishedNs >= 0)
                ++loadFinished;
        }
        // The slowest single request after the sign-in, from its start to its end.
        qint64 slowestNs = 0;
        for (CountingNetwork::Request &r : network.requests) {
            r.startedNs -= t0;
            r.finishedNs -= t0;
            if (r.startedNs >= 0)
                slowestNs = std::max(slowestNs, r.finishedNs - r.startedNs);
        }
        slowest.add(double(slowestNs) / 1e6);
        requestsPerRun.add(double(std::count_if(network.requests.begin(), network.requests.end(),
                                       [](const CountingNetwork::Request &r) { return r.startedNs >= 0; })));
        lastRun = network.requests;
        stall.add(longest);
        rss.add(double(residentKb()) / 1024.0);
        if (i + 1 == runs)
            holders = residentByMapping();
        // Signed out before the next run, as a person does: the next sign-in
        // replaces the login screen, not this dashboard, and the dashboard's
        // destruction falls outside every run.
        if (i + 1 < runs) {
            QPointer<QWidget> dashboard = window->navigator()->top();
            window->navigator()->replaceNamed(Routes::login);
            if (!ListBench::waitFor([&] { return dashboard.isNull(); }, kWaitMs) || !settle(network))
                return 1;
        }
    }

    // The signed-in window resized between 800 and 1600 px, from the resize
    // to the whole window painted: the layouts the resize asks for, then
    // every widget drawn.
    Figures resized;
    for (int i = 0; i < 2 * runs + 2; ++i) {
        QElapsedTimer timer;
        timer.start();
        window->resize(i % 2 == 0 ? 800 : 1600, 1000);
        QCoreApplication::sendPostedEvents();
        window->repaint();
        // The first two only warm the caches of both widths.
        if (i >= 2)
            resized.add(double(timer.nsecsElapsed()) / 1e6);
    }
    window->resize(1280, 800);

    // Each section alone, as the dashboard builds it, shown in a host as wide
    // as the dashboard's stack: its constructor, the longest stall from its
    // construction until its first loads are answered, the memory it added
    // and its requests. Every section of a round stays alive (hidden) until
    // the round ends, as in the dashboard. The host scrolls its stack as the
    // dashboard does: a window grown to a long section's height would paint
    // (and hold) all of it.
    const int userId = window->provider<UserProfileProvider>()->userProfile()
                           ? window->provider<UserProfileProvider>()->userProfile()->id
                           : 0;
    const DashboardScreen::SectionFactory factory = DashboardSections::factory(window->holders());
    constexpr int kSections = DashboardScreen::admin + 1;
    std::vector<Figures> built(kSections), sectionStall(kSections), added(kSections), asked(kSections);
    std::vector<QString> sectionLongest(kSections);
    for (int round = 0; sections && round < runs; ++round) {
        QScrollArea host;
        host.resize(1232, 752);
        host.setWidgetResizable(true);
        host.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        host.setFrameShape(QFrame::NoFrame);
        auto *page = new QWidget;
        auto *stack = new QStackedLayout(page);
        host.setWidget(page);
        auto *references = new ReferenceData(&host);
        host.show();
        if (!QTest::qWaitForWindowExposed(&host))
            return 1;
        settle(network);
        for (int index = 0; index < kSections; ++index) {
            const long before = residentKb();
            const int requestsBefore = network.started;
            StallMeter meter(network.clock);
            meter.start();
            app.deliveries.clear();
            app.recording = true;
            DashboardScreen::SectionContext context;
            context.userId = userId;
            context.references = references;
            QElapsedTimer timer;
            timer.start();
            QWidget *section = factory(index, context);
            built[index].add(double(timer.nsecsElapsed()) / 1e6);
            stack->addWidget(section);
            stack->setCurrentWidget(section);
            if (!settle(network))
                return 1;
            const double longest = meter.stop();
            app.recording = false;
            sectionStall[index].add(longest);
            // The longest delivery of the section's longest turn, in its last round.
            const auto inside = deliveriesIn(app.deliveries, meter.longestFrom(), meter.longestTo());
            sectionLongest[index] = inside.empty() ? QString()
                                                   : QString::number(double(inside.front().endNs - inside.front().startNs)
                                                                     / 1e6, 'f', 1)
                                                         + QStringLiteral(" ms ") + inside.front().what;
            added[index].add(double(residentKb() - before) / 1024.0);
            asked[index].add(network.started - requestsBefore);
        }
    }
    window.reset();
    QFile::remove(ini);
    server.terminate();
    server.waitForFinished(5000);

    std::printf("bench_startup: %d runs each\n", runs);
    print("(a) bare window to first paint", floor, "ms");
    print("(b) application to login painted", start, "ms");
    print("(c) sign-in reply to sections loaded", load, "ms");
    print("    slowest single request in (c)", slowest, "ms");
    print("(d) resident memory after (c)", rss, "MiB");
    print("(e) longest event-loop stall in (c)", stall, "ms");
    print("    the dashboard made and shown (one turn)", made, "ms");
    print("(f) window resized 800 <-> 1600 px to painted whole", resized, "ms");
    Figures floorMb;
    for (double kb : floorKb.values)
        floorMb.add(kb / 1024.0);
    print("    floor's resident memory", floorMb, "MiB");
    std::printf("the longest turn of each run of (c), and the longest deliveries in it:\n");
    for (size_t run = 0; run < longestTurns.size(); ++run) {
        const auto &[turn, inside] = longestTurns[run];
        std::printf("  %7.1f ms:", turn);
        size_t named = 0;
        int small = 0;
        double smallMs = 0;
        for (const TimedApplication::Delivery &d : inside) {
            const double ms = double(d.endNs - d.startNs) / 1e6;
            if (d.what.isEmpty()) {
                ++small;
                smallMs += ms;
            } else if (named++ < 4) {
                std::printf("%s%6.1f ms  %s\n", named == 1 ? " " : "             ", ms, qPrintable(d.what));
            }
        }
        std::printf("%s%d deliveries under 0.2 ms, %.1f ms in all; %.1f ms outside any delivery\n",
                    named == 0 ? " " : "             ", small, smallMs,
                    turn - std::accumulate(inside.begin(), inside.end(), 0.0, [](double sum, const auto &d) {
                        return sum + double(d.endNs - d.startNs) / 1e6;
                    }));
        std::printf("             %d pass(es) of the event loop ended in it\n", longestPasses[run]);
    }
#ifdef VARENA_BUILD_TURNS
    {
        std::vector<std::pair<double, std::string>> pieces;
        for (const auto &[name, ms] : pieceMs)
            pieces.emplace_back(ms.max(), name);
        std::sort(pieces.rbegin(), pieces.rend());
        std::printf("the longest pieces built in turns during (c) (each piece over the runs: median, max):\n");
        for (size_t i = 0; i < pieces.size() && i < 14; ++i) {
            std::printf("  %7.1f %7.1f ms  %s\n", pieceMs[pieces[i].second].median(), pieces[i].first,
                        pieces[i].second.c_str());
        }
    }
#endif
    std::printf("the largest holders of resident memory after the last (c):\n");
    for (size_t i = 0; i < holders.size() && i < 12; ++i)
        std::printf("  %8.1f MiB  %s\n", double(holders[i].second) / 1024.0, qPrintable(holders[i].first));
    std::printf("ratio (b)/(a), medians: %.2f\n", start.median() / floor.median());
    std::printf("ratio (d)/floor memory, medians: %.2f\n", rss.median() / floorMb.median());
    std::printf("requests per run of (c) after the sign-in reply, median: %.0f\n", requestsPerRun.median());
    std::printf("requests of (c) after the sign-in reply, all %d runs: %d started, %d finished, %d left open\n", runs,
                loadStarted, loadFinished, loadStarted - loadFinished);
    std::printf("budget of (c), 1.2 x the slowest single request + 100 ms, medians: %.1f ms\n",
                1.2 * slowest.median() + 100.0);
    std::printf("the last run's requests (ms from the sign-in reply: start, end, duration):\n");
    for (const CountingNetwork::Request &r : lastRun) {
        std::printf("  %8.1f %8.1f %7.1f  %s\n", double(r.startedNs) / 1e6, double(r.finishedNs) / 1e6,
                    double(r.finishedNs - r.startedNs) / 1e6, qPrintable(r.what));
    }
    static const char *const sectionNames[kSections] = {
        "home",         "tools",      "news board", "chat",        "HR",        "doctors",
        "procedures",   "plans",      "education",  "information", "schedule",  "admin",
    };
    std::printf("each section alone, medians of %d (build = its constructor; stall until its loads are answered):\n",
                runs);
    std::printf("  %-12s %9s %9s %11s %9s\n", "section", "build ms", "stall ms", "memory MiB", "requests");
    for (int index = 0; sections && index < kSections; ++index) {
        std::printf("  %-12s %9.1f %9.1f %11.1f %9.0f\n", sectionNames[index], built[index].median(),
                    sectionStall[index].median(), added[index].median(), asked[index].median());
    }
    std::printf("each section's longest turn in the last round, its longest delivery:\n");
    for (int index = 0; sections && index < kSections; ++index)
        std::printf("  %-12s %s\n", sectionNames[index], qPrintable(sectionLongest[index]));
    return 0;
}
