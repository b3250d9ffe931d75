#include "support/real_screen_desk.h"

#include "support/await_task.h"
#include "support/devserver_login.h"
#include "support/real_screen.h"

#include "app/my_app.h"
#include "utils/api_constants.h"
#include "widgets/common/navigator.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/shell/dashboard_screen.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTest>

namespace RealScreen {

Desk::Desk(DevServerProcess::Options options) : m_server(options) {}

Desk::~Desk() { stop(); }

bool Desk::startBackend(bool signedIn)
{
    // Beside other suites starting theirs and building their dashboards:
    // the start is bounded for a hang.
    if (!m_server.start(0, startBoundMs)) {
        m_error = m_server.errorString();
        return false;
    }
    ApiConstants::setBaseUrl(m_server.baseUrl());
    m_stores = TestStores::install();
    m_network = std::make_unique<NetworkWatch>();
    if (!signedIn)
        return true;
    const DevServerLogin::Login login = awaitTask(
        DevServerLogin::request(QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123")),
        startBoundMs);
    if (login.token.isEmpty()) {
        m_error = QStringLiteral("the sample administrator could not sign in");
        return false;
    }
    m_stores.credentials->values.insert(QStringLiteral("jwt_token"), login.token);
    return true;
}

bool Desk::showWindow(QSize size)
{
    m_window = std::make_unique<MyApp>();
    m_window->resize(size);
    m_window->move(0, 0);
    m_window->show();
    // The window is mapped once the first screen is built: a hang bound.
    return QTest::qWaitForWindowExposed(m_window.get(), startBoundMs);
}

bool Desk::placeWindow(bool manager, QSize size)
{
    VirtualScreen *x = screen();
    if (manager && !x->hasWindowManager() && (!x->startWindowManager() || !framed(m_window.get())))
        return false;
    if (!manager)
        x->stopWindowManager();
    m_window->move(0, 0);
    m_window->resize(size);
    return takeKeyboard([&] { return m_window->size() == size; });
}

bool Desk::takeKeyboard(const std::function<bool()> &also)
{
    // A manager that has just framed the window may refuse Qt's own request
    // for the keyboard, and a dialog closed before the server mapped it
    // leaves the keyboard on no window: a click on the header's empty
    // middle, as a person's.
    int tries = 0;
    return QTest::qWaitFor([&] {
        if (!m_window->isActiveWindow() && ++tries % 20 == 1) {
            m_window->activateWindow();
            if (tries > 1 && dashboard()) {
                const QWidget *header = dashboard()->header();
                pointAt(header->mapToGlobal(QPoint(header->width() / 2, header->height() / 2)));
                click();
            }
        }
        return m_window->isActiveWindow() && (!also || also());
    }, TestWait::boundMs);
}

DashboardScreen *Desk::dashboard() const
{
    return m_window ? m_window->findChild<DashboardScreen *>() : nullptr;
}

bool Desk::settle(int boundMs) { return m_network && m_network->settle(boundMs, 300); }

bool Desk::closePinnedNotices()
{
    // The whole dashboard, every section loading at once, and the notices
    // it opens over itself: bounded for a hang, not for a quiet machine.
    if (!QTest::qWaitFor([this] { return dashboard() && dashboard()->isVisible(); }, startBoundMs))
        return false;
    QDialog *carousel = nullptr;
    if (!QTest::qWaitFor([&] { return (carousel = shownDialog("PinnedNoticesCarouselDialog")) != nullptr; },
                         startBoundMs))
        return false;
    // Closed once it is on the screen, as a person closes it; the window
    // below then has the keyboard again.
    if (!QTest::qWaitForWindowExposed(carousel, startBoundMs))
        return false;
    carousel->reject();
    return settle(startBoundMs) && takeKeyboard();
}

bool Desk::open(QSize size)
{
    if (!startBackend())
        return false;
    if (!showWindow(size)) {
        m_error = QStringLiteral("the window was not shown");
        return false;
    }
    if (!closePinnedNotices()) {
        m_error = QStringLiteral("the dashboard and its pinned notices did not come up");
        return false;
    }
    return true;
}

void Desk::closeDialogs()
{
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(top); dialog && dialog->isVisible())
            dialog->reject();
    if (m_window) {
        while (m_window->navigator()->depth() > 1)
            m_window->navigator()->pop();
    }
}

void Desk::stop()
{
    m_window.reset();
    m_network.reset();
    m_server.stop();
    if (screen())
        screen()->stopWindowManager();
}

QString whyNoScreen()
{
    if (!screen())
        return QStringLiteral("no X server for the suite");
    if (QGuiApplication::platformName() != u"xcb")
        return QStringLiteral("Qt runs on %1, not on the X server").arg(QGuiApplication::platformName());
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return QStringLiteral("xdotool is not installed");
    return {};
}

QDialog *shownDialog(const char *className)
{
    QDialog *found = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(top);
        if (dialog && dialog->isVisible() && dialog->inherits(className))
            found = dialog;
    }
    return found;
}

int differingPixels(const QImage &a, const QImage &b)
{
    if (a.size() != b.size())
        return -1;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column)
            count += p[column] != q[column] ? 1 : 0;
    }
    return count;
}

namespace {
constexpr int kMovingMs = 5000;
} // namespace

QImage settledPicture(const QRect &area)
{
    // A turn of the event loop between two pictures paints whatever was
    // asked for; two alike mean nothing was left. An area that moves by
    // itself (a ring turning while a load is under way, a pulse) never
    // agrees with itself: after five seconds of that, its last picture.
    const QDeadlineTimer deadline(kMovingMs);
    QImage before = screenPicture(area);
    while (!deadline.hasExpired()) {
        QTest::qWait(100);
        QImage now = screenPicture(area);
        if (now == before)
            return now;
        before = std::move(now);
    }
    return before;
}

QImage pictureUntil(const QWidget *widget, const QImage &before, bool same)
{
    // Still pictures only: the first that differs may be a part of the
    // change (a control repainted, the ring beside it not yet).
    const QRect area = globalRect(widget).adjusted(-4, -4, 4, 4);
    const QDeadlineTimer deadline(TestWait::boundMs);
    QImage now = settledPicture(area);
    while ((differingPixels(before, now) == 0) != same && !deadline.hasExpired())
        now = settledPicture(area);
    return now;
}

} // namespace RealScreen
