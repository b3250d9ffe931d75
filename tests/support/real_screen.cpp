/*
 * Runs a test program on an X server of its own and lets tests act on it as a person would. run()
 * starts Xvfb, points the environment at it and only then makes the application; without a server
 * the tests run on the offscreen platform and screen() stays null. Input goes through xdotool, so
 * it reaches the application as X events on later turns of the event loop. Window places are
 * checked with xwininfo, because toolkit and server can disagree for a while after a move.
 */
#include "support/real_screen.h"

#include "support/child_process.h"
#include "support/wait_bound.h"

#include "app/app_setup.h"

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QGuiApplication>
#include <QMetaMethod>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <optional>

namespace RealScreen {

namespace {
// Not owned: it points at the local server object in run(), and is null outside run() or when no
// server started.
VirtualScreen *g_screen = nullptr;
} // namespace

VirtualScreen::VirtualScreen() = default;

VirtualScreen::~VirtualScreen()
{
    // The window manager is a client of the server, so it is ended while its display still exists.
    stopWindowManager();
    if (m_server) {
        m_server->terminate();
        m_server->waitForFinished(3000);
    }
}

bool VirtualScreen::start()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        m_error = QStringLiteral("Xvfb is not installed");
        return false;
    }
    // The process id keeps test programs running side by side from sharing a log.
    const QString log = QDir::tempPath()
                        + QStringLiteral("/varena_real_screen_xvfb_%1.log").arg(QCoreApplication::applicationPid());
    m_server = std::make_unique<QProcess>();
    ChildProcess::endWithParent(*m_server);
    m_server->setStandardInputFile(QProcess::nullDevice());
    m_server->setStandardErrorFile(log);
    // -displayfd: the server takes the first display nobody holds and
    // writes its number, once it accepts connections, to its output.
    m_server->start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                           QStringLiteral("tcp")});
    QByteArray announced;
    const QDeadlineTimer deadline(30000);
    // The number may arrive in pieces, so reading goes on until the line break. The 30 seconds
    // cover the whole loop, not each wait.
    while (!announced.contains('\n') && !deadline.hasExpired()
           && m_server->waitForReadyRead(int(deadline.remainingTime())))
        announced += m_server->readAllStandardOutput();
    bool number = false;
    const int display = announced.trimmed().toInt(&number);
    // Without the line break the number may be cut short: "9" could be the start of "99".
    if (!announced.contains('\n') || !number) {
        m_server->kill();
        m_server->waitForFinished(3000);
        QFile messages(log);
        m_error = QStringLiteral("no X server could be started: %1")
                      .arg(messages.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(messages.readAll())
                                                              : m_server->errorString());
        m_server.reset();
        QFile::remove(log);
        return false;
    }
    // What it writes from now on goes to a file without a name, gone with
    // the server.
    QFile::remove(log);
    m_display = QStringLiteral(":%1").arg(display);
    return true;
}

bool VirtualScreen::startWindowManager()
{
    // A second call changes nothing while a manager is held.
    if (m_manager)
        return true;
    const QString openbox = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (openbox.isEmpty() || m_display.isEmpty())
        return false;
    m_manager = std::make_unique<QProcess>();
    ChildProcess::endWithParent(*m_manager);
    m_manager->setStandardInputFile(QProcess::nullDevice());
    m_manager->setStandardOutputFile(QProcess::nullDevice());
    m_manager->setStandardErrorFile(QProcess::nullDevice());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    m_manager->setProcessEnvironment(environment);
    m_manager->start(openbox, {QStringLiteral("--sm-disable")});
    if (!m_manager->waitForStarted(10000)) {
        m_manager.reset();
        return false;
    }
    // The manager has the screen once it names itself on the root window.
    const bool took = QTest::qWaitFor(
        [] {
            // xprop can end normally even when the property is absent, so its output must also
            // name a window id.
            QByteArray output;
            return ChildProcess::run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")},
                                     5000, &output)
                       == 0
                   && output.contains("window id");
        },
        15000);
    // A manager that never took the screen is dropped, so that hasWindowManager() does not report
    // it afterwards.
    if (!took)
        stopWindowManager();
    return took;
}

void VirtualScreen::stopWindowManager()
{
    if (!m_manager)
        return;
    // Asks first and kills after three seconds. The reset below lets startWindowManager() start a
    // new one later.
    m_manager->terminate();
    if (!m_manager->waitForFinished(3000)) {
        m_manager->kill();
        m_manager->waitForFinished(2000);
    }
    m_manager.reset();
}

bool VirtualScreen::hasWindowManager() const { return m_manager != nullptr; }

VirtualScreen *screen() { return g_screen; }

bool xdotool(const QStringList &arguments)
{
    QByteArray output;
    if (ChildProcess::run(QStringLiteral("xdotool"), arguments, 20000, &output) == 0)
        return true;
    qWarning("xdotool %s failed: %s", qPrintable(arguments.join(QLatin1Char(' '))), output.constData());
    return false;
}

// Waits until QCursor::pos() reports exactly this point, so that a wheel turn or click sent next
// lands there. It returns false if that does not happen within the bound.
bool pointAt(QPoint global)
{
    return xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())})
           && QTest::qWaitFor([&] { return QCursor::pos() == global; }, TestWait::boundMs);
}

namespace {
// X11 reports wheel notches as button clicks, 5 for down and 4 for up, so wheelDown(3) is three
// clicks of button 5, 25 ms apart. Success means that xdotool is done, not that the application
// has handled the events.
bool wheel(int clicks, const char *button)
{
    return xdotool({QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(clicks),
                    QStringLiteral("--delay"), QStringLiteral("25"), QString::fromLatin1(button)});
}
} // namespace

bool wheelDown(int clicks) { return wheel(clicks, "5"); }
bool wheelUp(int clicks) { return wheel(clicks, "4"); }

// Presses the left button wherever the pointer is, so pointAt() comes first.
bool click() { return xdotool({QStringLiteral("click"), QStringLiteral("1")}); }

// The names are in xdotool's form, such as Tab or shift+Tab, and are passed as separate arguments,
// pressed in order.
bool keys(const QStringList &names)
{
    return xdotool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60")} + names);
}

bool type(const QString &text)
{
    return xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

QRect globalRect(const QWidget *widget)
{
    const QWidget *window = widget->window();
    // placed() calls winId(), which would create a native window where there is none, so it is
    // asked just for visible windows that already have one.
    if (window->isVisible() && window->testAttribute(Qt::WA_WState_Created))
        placed(window);
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

// Without a window manager no frame appears, so the call waits out the whole bound and returns
// false.
bool framed(const QWidget *window)
{
    // (The platform window's margins: a widget's frame geometry is brought
    // up to date only by its next move or resize.)
    return QTest::qWaitFor(
        [window] { return window->windowHandle() && window->windowHandle()->frameMargins().top() > 0; },
        TestWait::boundMs);
}

namespace {

// One window as xwininfo reports it: its place on the screen, its size, its
// parent and the root window.
struct WindowReport {
    QRect area;
    // Zero means that the line was not found; windowReport() then gives no report.
    quint64 parent = 0;
    quint64 root = 0;
};

std::optional<WindowReport> windowReport(quint64 id)
{
    QByteArray output;
    const QStringList arguments{QStringLiteral("-tree"), QStringLiteral("-stats"), QStringLiteral("-id"),
                                QString::number(id)};
    if (ChildProcess::run(QStringLiteral("xwininfo"), arguments, 20000, &output) != 0)
        return std::nullopt;
    WindowReport report;
    const auto value = [](const QByteArray &line) { return line.mid(line.indexOf(':') + 1).trimmed(); };
    // ("Parent window id: 0x200261 (has no name)")
    const auto windowId = [&](const QByteArray &line) {
        // Base 0 lets the 0x prefix choose hexadecimal: "0x200261 (has no name)" is cut at the
        // space and read as 2097761.
        return value(line).split(' ').value(0).toULongLong(nullptr, 0);
    };
    for (QByteArray line : output.split('\n')) {
        line = line.trimmed();
        if (line.startsWith("Root window id:"))
            report.root = windowId(line);
        else if (line.startsWith("Parent window id:"))
            report.parent = windowId(line);
        else if (line.startsWith("Absolute upper-left X:"))
            report.area.moveLeft(value(line).toInt());
        else if (line.startsWith("Absolute upper-left Y:"))
            report.area.moveTop(value(line).toInt());
        else if (line.startsWith("Width:"))
            report.area.setWidth(value(line).toInt());
        else if (line.startsWith("Height:"))
            report.area.setHeight(value(line).toInt());
    }
    if (!report.root || !report.parent)
        return std::nullopt;
    return report;
}

} // namespace

bool placed(const QWidget *window)
{
    // The last place the server confirmed for each window: asked again only
    // when the toolkit's place changed.
    static QHash<WId, QPoint> confirmed;
    const WId wid = window->winId();
    if (confirmed.value(wid, QPoint(-1, -1)) == window->geometry().topLeft())
        return true;
    QPoint at;
    // The toolkit's place is read anew on each try, since waiting also processes the events that
    // bring it up to date.
    const bool same = QTest::qWaitFor(
        [&] {
            // (xwininfo: xdotool counts a window manager's frame twice.)
            const std::optional<WindowReport> report = windowReport(wid);
            if (!report)
                return false;
            at = report->area.topLeft();
            return at == window->geometry().topLeft();
        },
        TestWait::boundMs);
    // Just an agreed place is remembered, so a failed check is made again on the next call.
    if (same)
        confirmed.insert(wid, at);
    else
        qWarning("The X server has the window at %d,%d, the toolkit at %d,%d", at.x(), at.y(), window->geometry().x(),
                 window->geometry().y());
    return same;
}

QRect frameOnScreen(const QWidget *window)
{
    // The window's outermost ancestor below the root is the frame (the
    // window itself when no manager framed it).
    if (!window->isWindow() || !window->internalWinId())
        return {};
    quint64 id = window->internalWinId();
    // Climbs one parent per step. For client, frame, root, the first step finds the frame as
    // parent and the second finds the root above it, so the frame's area is returned. The limit of
    // 8 ends the climb in any case.
    for (int depth = 0; depth < 8; ++depth) {
        const std::optional<WindowReport> report = windowReport(id);
        if (!report)
            return {};
        if (report->parent == report->root)
            return report->area;
        id = report->parent;
    }
    return {};
}

QImage screenPicture(const QRect &area)
{
    QScreen *shown = QGuiApplication::primaryScreen();
    // A null rectangle asks for the whole primary screen.
    const QRect r = area.isNull() ? shown->geometry() : area;
    return shown->grabWindow(0, r.x(), r.y(), r.width(), r.height()).toImage().convertToFormat(QImage::Format_RGB32);
}

QString picturesFolder(const QString &name)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/varena_") + name;
    // An existing folder is reused together with the files already in it.
    QDir().mkpath(folder);
    return folder;
}

// Turns "--shard k/n" into the names of the tests in that share, which QtTest takes as the
// functions to run. Arguments without the option, or with nothing after it, are returned
// unchanged.
QStringList testArguments(const QMetaObject &tests, const QStringList &arguments)
{
    const qsizetype at = arguments.indexOf(QStringLiteral("--shard"));
    if (at < 0 || at + 1 >= arguments.size())
        return arguments;
    const QStringList parts = arguments.at(at + 1).split(QLatin1Char('/'));
    const int share = parts.value(0).toInt();
    const int shares = parts.value(1).toInt();
    QStringList result = arguments;
    result.remove(at, 2);
    // toInt() gives 0 for text that is no number, so "a/3" is also refused here.
    if (parts.size() != 2 || shares < 1 || share < 1 || share > shares)
        qFatal("--shard: expected k/n with 1 <= k <= n, got %s", qPrintable(arguments.at(at + 1)));
    int index = 0;
    // Starting at methodOffset() leaves out the slots inherited from base classes.
    for (int m = tests.methodOffset(); m < tests.methodCount(); ++m) {
        const QMetaMethod method = tests.method(m);
        const QByteArray name = method.name();
        // Keeps what QtTest itself counts as a test: private slots without parameters, apart from
        // data functions and the set-up and clean-up slots.
        if (method.access() != QMetaMethod::Private || method.methodType() != QMetaMethod::Slot
            || method.parameterCount() != 0 || name.endsWith("_data") || name == "init" || name == "cleanup"
            || name == "initTestCase" || name == "cleanupTestCase")
            continue;
        // Tests are dealt out in turn by declaration order: with five tests and 2/3, indexes 1 and
        // 4 match, the second and fifth tests.
        if (index++ % shares == share - 1)
            result << QString::fromLatin1(name);
    }
    return result;
}

int run(int argc, char *argv[], const QMetaObject &tests, const std::function<int(const QStringList &)> &exec,
        const char *sourcePath)
{
    // The X server first: the application connects to it when it is made.
    VirtualScreen virtualScreen;
    if (virtualScreen.start()) {
        qputenv("DISPLAY", virtualScreen.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
        g_screen = &virtualScreen;
    } else {
        qWarning("%s", qPrintable(virtualScreen.errorString()));
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int result = 0;
    {
        // The inner scope destroys the application, and with it the connection to the display,
        // before virtualScreen ends the server on return.
        QApplication app(argc, argv);
        AppSetup::initialize(app);
        QTest::setMainSourcePath(sourcePath);
        result = exec(testArguments(tests, app.arguments()));
    }
    // Cleared before virtualScreen goes out of scope, so that screen() never returns a dangling
    // pointer.
    g_screen = nullptr;
    return result;
}

} // namespace RealScreen
