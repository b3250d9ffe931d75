#pragma once

// What the look programs share: the folder the pictures go to, the
// development backend they are fed by, a signed-in user, and the pictures
// themselves, each saved as <folder>/<name>.png with its path printed.

#include "support/await_task.h"
#include "support/child_process.h"
#include "support/devserver_login.h"
#include "support/devserver_process.h"
#include "support/network_watch.h"
#include "support/test_env.h"

#include "widgets/shell/dashboard_screen.h"
#include "services/api_helper.h"
#include "services/http_client.h"
#include "utils/api_constants.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace Look {

// Reports a wait that ran out; the pictures taken then show the state reached.
inline void expect(bool ok, const char *what)
{
    if (!ok)
        std::fprintf(stderr, "not reached: %s\n", what);
}

// The first visible child of `root` of that type, waited for (20 s).
template<typename T>
T *waitFor(QWidget *root, const char *what = "widget shown")
{
    T *found = nullptr;
    expect(QTest::qWaitFor([&] { return (found = root->findChild<T *>()) != nullptr && found->isVisible(); }, 20000),
           what);
    return found;
}

// The visible top-level dialog of that class, or none.
inline QDialog *topDialog(const char *className)
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits(className))
            return qobject_cast<QDialog *>(top);
    return nullptr;
}

// The pinned notices come up over the home tab once and turn by
// themselves: waited for and closed before the pictures.
inline void closePinnedNotices(int ms = 20000)
{
    QDialog *carousel = nullptr;
    expect(QTest::qWaitFor([&] { return (carousel = topDialog("PinnedNoticesCarouselDialog")) != nullptr; }, ms),
           "pinned notices shown");
    if (carousel)
        carousel->reject();
}

// Every visible top-level dialog rejected, and their closing settled.
inline void closeDialogs()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
            dialog->reject();
    }
    QTest::qWait(400);
}

// The visible button of `root` with that object name (and accessible name,
// unless empty), waited for.
inline QAbstractButton *buttonNamed(QWidget *root, const QString &accessibleName, const QString &objectName)
{
    QAbstractButton *found = nullptr;
    expect(QTest::qWaitFor([&] {
        for (auto *b : root->findChildren<QAbstractButton *>(objectName))
            if ((accessibleName.isEmpty() || b->accessibleName() == accessibleName) && b->isVisible())
                found = b;
        return found != nullptr;
    }, 20000), "button shown");
    return found;
}

// `window` shown at `size` in the screen's corner, on its dashboard, the
// pinned notices closed; the dashboard, or none when it did not come.
inline DashboardScreen *openDashboard(QWidget *window, QSize size)
{
    window->resize(size);
    window->move(0, 0);
    window->show();
    expect(QTest::qWaitForWindowExposed(window), "window shown");
    DashboardScreen *dashboard = waitFor<DashboardScreen>(window, "dashboard shown");
    if (dashboard) {
        closePinnedNotices();
        QTest::qWait(400);
    }
    return dashboard;
}

// Turns of the mouse wheel as a mouse makes them: the pointer moved over
// `at` in `over` through the window system, then `clicks` clicks of the
// wheel (positive: towards the person, what scrolls down), delivered by the
// X server to whatever is under the pointer (xdotool's fake input), and the
// window given time to repaint as it would on a desk.
inline void wheel(QWidget *over, int clicks, QPoint at = QPoint(-1, -1))
{
    if (at.x() < 0)
        at = over->rect().center();
    const QPoint global = over->mapToGlobal(at);
    // Waited for here rather than with xdotool's --sync, which waits for
    // ever when the pointer is there already.
    ChildProcess::run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(global.x()),
                                                  QString::number(global.y())});
    expect(QTest::qWaitFor([&] { return QCursor::pos(over->screen()) == global; }, 2000), "pointer moved");
    if (clicks != 0)
        ChildProcess::run(QStringLiteral("xdotool"),
                          {QStringLiteral("click"), QStringLiteral("--repeat"), QString::number(std::abs(clicks)),
                           QStringLiteral("--delay"), QStringLiteral("25"), clicks > 0 ? QStringLiteral("5") : QStringLiteral("4")});
    QTest::qWait(150);
}

// `area` scrolled by the wheel until its vertical offset reaches `value`
// (or the wheel moves it no further).
inline void wheelTo(QAbstractScrollArea *area, int value)
{
    QScrollBar *bar = area->verticalScrollBar();
    for (int step = 0; step < 200 && bar->value() != value; ++step) {
        const int before = bar->value();
        const bool down = value > before;
        // A list under the pointer that scrolls by itself takes the wheel
        // until its end; then the page moves, as with a mouse.
        bool moved = false;
        for (int turn = 0; turn < 20 && !moved; ++turn) {
            wheel(area->viewport(), down ? 1 : -1);
            moved = QTest::qWaitFor([&] { return bar->value() != before; }, 1000);
        }
        if (!moved || (down ? bar->value() >= value : bar->value() <= value))
            break;
    }
}
inline void wheelToEnd(QAbstractScrollArea *area) { wheelTo(area, area->verticalScrollBar()->maximum()); }
inline void wheelToTop(QAbstractScrollArea *area) { wheelTo(area, 0); }

class Session {
public:
    // The folder is the first argument, `fallback` without one; it is made
    // if missing.
    Session(int argc, char **argv, const QString &fallback, DevServerProcess::Options options = {})
        : m_folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : fallback), m_server(options)
    {
        QDir().mkpath(m_folder);
    }

    QString folder() const { return m_folder; }
    QString baseUrl() const { return m_server.baseUrl(); }

    // Starts the development backend, points the client at it and installs
    // the in-memory stores; false (with the reason printed) when it fails.
    bool start()
    {
        if (!m_server.start()) {
            std::fprintf(stderr, "devserver: %s\n", qPrintable(m_server.errorString()));
            return false;
        }
        ApiConstants::setBaseUrl(m_server.baseUrl());
        m_stores = TestStores::install();
        return true;
    }

    void stop() { m_server.stop(); }

    using Login = DevServerLogin::Login;

    // Signs in as the given user and keeps the token where the client reads it.
    Login signIn(const QString &credential, const QString &password)
    {
        const Login login = awaitTask(DevServerLogin::request(credential, password));
        m_stores.credentials->values.insert(QStringLiteral("jwt_token"), login.token);
        return login;
    }

    // The widget alone, once animations and pictures have settled.
    void shoot(QWidget *widget, const QString &name) const
    {
        QTest::qWait(1200);
        const QString path = pathOf(name);
        widget->grab().save(path);
        std::printf("%s\n", qPrintable(path));
    }

    // How long a picture waits, once the loads settled, for animations and
    // pictures (1200 ms unless a program says otherwise).
    void setSettleMs(int ms) { m_settleMs = ms; }

    // The whole screen (popups and dialogs included), cut to the window's
    // frame, once the loads settled.
    void shootWindow(QWidget *window, const QString &name, NetworkWatch &network) const
    {
        expect(network.settle(20000, 400), "loads settled");
        QTest::qWait(m_settleMs);
        const QRect frame(window->mapToGlobal(QPoint(0, 0)), window->size());
        const QPixmap shot = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
        const QString path = pathOf(name);
        shot.save(path);
        std::printf("%s\n", qPrintable(path));
    }

    // The whole screen, so popups are in the picture too.
    void shootScreen(const QString &name) const
    {
        QTest::qWait(1200);
        const QString path = pathOf(name);
        ChildProcess::run(QStringLiteral("import"), {QStringLiteral("-window"), QStringLiteral("root"), path}, 30000);
        std::printf("%s\n", qPrintable(path));
    }

private:
    QString pathOf(const QString &name) const { return m_folder + QLatin1Char('/') + name + QStringLiteral(".png"); }

    QString m_folder;
    int m_settleMs = 1200;
    DevServerProcess m_server;
    TestStores m_stores{};
};

} // namespace Look
