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
// requests it starts and finishes; the load ends when the last one finishes.
//
// It also prints the requests of the last run of (c) with their times, the
// slowest single request of each run beside (c), and each section built
// alone in a host as wide as the dashboard's stack: its constructor, the
// longest stall until its first loads are answered, the memory it added and
// its requests (the figure a new section or card reports).
//
//   bench_startup [runs] [--no-sections]   (default 5; needs node and devserver/node_modules)

#include "app/app_setup.h"
#include "app/dashboard_sections.h"
#include "app/my_app.h"
#include "controllers/reference_data.h"
#include "platform/credential_store.h"
#include "platform/platform_services.h"
#include "platform/preference_store.h"
#include "providers/user_profile_provider.h"
#include "screens/dashboard_screen.h"
#include "screens/login_screen.h"
#include "services/auth_service.h"
#include "utils/api_constants.h"
#include "widgets/common/navigator.h"
#include "widgets/common/route_names.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kWaitMs = 60000;

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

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
        connect(reply, &QNetworkReply::finished, this, [this, index] {
            ++finished;
            lastFinishedNs = clock.nsecsElapsed();
            if (index < requests.size())
                requests[index].finishedNs = lastFinishedNs;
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

// The longest gap between the ticks of a 1 ms precise timer while it runs.
class StallMeter {
public:
    explicit StallMeter(const QElapsedTimer &clock) : m_clock(clock)
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            m_longest = std::max(m_longest, now - m_last);
            m_last = now;
        });
    }
    void start()
    {
        m_last = m_clock.nsecsElapsed();
        m_longest = 0;
        m_ticker.start();
    }
    // Stops, and gives the longest gap less the timer's own 1 ms, in ms.
    double stop()
    {
        m_ticker.stop();
        return std::max(0.0, double(m_longest) / 1e6 - 1.0);
    }

private:
    const QElapsedTimer &m_clock;
    QTimer m_ticker;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

// Waits until nothing is under way and nothing new started for 300 ms.
bool settle(const CountingNetwork &network)
{
    int seen = -1;
    QElapsedTimer quiet;
    quiet.start();
    return QTest::qWaitFor([&] {
        if (network.started != network.finished || network.started != seen) {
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
    if (!QTest::qWaitFor([&] { return done; }, kWaitMs))
        return false;
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, qstrcmp(argv[2], "app") == 0);

    QApplication app(argc, argv);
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

    Figures load, slowest, stall, rss;
    auto window = std::make_unique<MyApp>();
    window->resize(1280, 800);
    window->show();
    std::vector<CountingNetwork::Request> lastRun;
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
        // As the sign-in form does: the profile, then the dashboard.
        bool loaded = false;
        waitTask(window->provider<UserProfileProvider>()->fetchUserProfile(userId), &loaded);
        window->navigator()->replaceNamed(Routes::dashboard, userId);
        const bool settled = settle(network);
        const double longest = meter.stop();
        if (!settled) {
            std::fprintf(stderr, "the dashboard's loads did not finish\n");
            return 1;
        }
        load.add(double(network.lastFinishedNs - t0) / 1e6);
        // The slowest single request after the sign-in, from its start to its end.
        qint64 slowestNs = 0;
        for (CountingNetwork::Request &r : network.requests) {
            r.startedNs -= t0;
            r.finishedNs -= t0;
            if (r.startedNs >= 0)
                slowestNs = std::max(slowestNs, r.finishedNs - r.startedNs);
        }
        slowest.add(double(slowestNs) / 1e6);
        lastRun = network.requests;
        stall.add(longest);
        rss.add(double(residentKb()) / 1024.0);
    }

    const int loadRequests = network.started;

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
    // the round ends, as in the dashboard.
    const int userId = window->provider<UserProfileProvider>()->userProfile()
                           ? window->provider<UserProfileProvider>()->userProfile()->id
                           : 0;
    const DashboardScreen::SectionFactory factory = DashboardSections::factory(window->holders());
    constexpr int kSections = DashboardScreen::admin + 1;
    std::vector<Figures> built(kSections), sectionStall(kSections), added(kSections), asked(kSections);
    for (int round = 0; sections && round < runs; ++round) {
        QWidget host;
        host.resize(1232, 752);
        auto *stack = new QStackedLayout(&host);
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
            QElapsedTimer timer;
            timer.start();
            QWidget *section = factory(index, DashboardScreen::SectionContext{userId, references, std::nullopt});
            built[index].add(double(timer.nsecsElapsed()) / 1e6);
            stack->addWidget(section);
            stack->setCurrentWidget(section);
            if (!settle(network))
                return 1;
            sectionStall[index].add(meter.stop());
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
    print("(f) window resized 800 <-> 1600 px to painted whole", resized, "ms");
    Figures floorMb;
    for (double kb : floorKb.values)
        floorMb.add(kb / 1024.0);
    print("    floor's resident memory", floorMb, "MiB");
    std::printf("ratio (b)/(a), medians: %.2f\n", start.median() / floor.median());
    std::printf("ratio (d)/floor memory, medians: %.2f\n", rss.median() / floorMb.median());
    std::printf("requests per run of (c), the sign-in included: %d\n", loadRequests / runs);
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
    return 0;
}
