#pragma once

// The application as the real-screen suites drive it: a development backend
// of the suite's own, the test stores, the network watched, and the main
// window shown at the screen's corner.
//
//     RealScreen::Desk m_desk;
//     void initTestCase()
//     {
//         const QString why = RealScreen::whyNoScreen();
//         QVERIFY2(why.isEmpty(), qPrintable(why));
//         QVERIFY2(m_desk.open(), qPrintable(m_desk.errorString()));
//     }
//     void cleanupTestCase() { m_desk.stop(); }
//     void cleanup() { m_desk.closeDialogs(); }

#include "support/devserver_process.h"
#include "support/network_watch.h"
#include "support/test_env.h"
#include "support/wait_bound.h"

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class DashboardScreen;
class MyApp;
class QDialog;
class QWidget;

namespace RealScreen {

// How long the desk waits for the whole application to come up: a backend
// of the suite's own, the window with every section of the dashboard built
// and loaded, its pinned notices. A sanitizer build of it beside other
// suites doing the same takes minutes of a loaded machine; the bound is for
// a hang.
inline constexpr int startBoundMs = 300000;

class Desk {
public:
    explicit Desk(DevServerProcess::Options options = {});
    ~Desk();

    // The backend started and the client pointed at it, the test stores and
    // the network watch installed; with `signedIn`, the sample
    // administrator's token stored, so the window opens on the dashboard.
    // False, with errorString(), when any step failed.
    bool startBackend(bool signedIn = true);
    // The main window made, at the screen's top-left corner, `size` large,
    // shown and exposed.
    bool showWindow(QSize size);
    // The dashboard shown and the pinned notices it opens once over the home
    // tab closed; the network settled.
    bool closePinnedNotices();
    // The three above: signed in, the window `size` large on the dashboard,
    // the pinned notices closed.
    bool open(QSize size = QSize(1600, 1000));
    // The window at the screen's corner, `size` large, active, with a
    // window manager (openbox, framing it) on the screen or without one;
    // false when that did not come about within the tests' bound.
    bool placeWindow(bool manager, QSize size);
    // The window active (and `also` true) within the tests' bound, asked
    // for again, then clicked, while it is not.
    bool takeKeyboard(const std::function<bool()> &also = {});
    // Every dialog the user sees rejected, and the navigator back on the
    // dashboard.
    void closeDialogs();
    // The window, the network watch and the backend gone, the window manager
    // stopped.
    void stop();

    QString errorString() const { return m_error; }
    DevServerProcess &server() { return m_server; }
    NetworkWatch *network() const { return m_network.get(); }
    TestStores &stores() { return m_stores; }
    MyApp *window() const { return m_window.get(); }
    DashboardScreen *dashboard() const;
    // No request under way for 300 ms (bounded by the tests' wait, or by
    // `boundMs`).
    bool settle(int boundMs = TestWait::boundMs);

private:
    DevServerProcess m_server;
    std::unique_ptr<NetworkWatch> m_network;
    std::unique_ptr<MyApp> m_window;
    TestStores m_stores{};
    QString m_error;
};

// Empty when the suite can drive a real screen (its X server, Qt on it,
// xdotool); otherwise why it cannot.
QString whyNoScreen();

// The top-level dialog of that class (by class name, as a suite that does
// not include its header names it) that the user sees now, or null; of two,
// the one made last.
QDialog *shownDialog(const char *className);

// Pixels that differ between two pictures of one size; -1 for two sizes.
int differingPixels(const QImage &a, const QImage &b);
// The screen at `area` once two pictures in a row, a turn of the event loop
// apart, agree: what the X server shows after the application's last
// repaint. What it shows last when the area keeps moving by itself (an
// animation) for five seconds.
QImage settledPicture(const QRect &area);
// The screen around `widget` (4 px beyond it), settled, once it differs
// from `before`, or, with `same`, once it is `before` again: the X server
// repaints in its own time, and a change is drawn in more than one repaint
// (the control, then its focus ring). What it shows last when that does not
// come within the tests' bound.
QImage pictureUntil(const QWidget *widget, const QImage &before, bool same);

} // namespace RealScreen
