#pragma once

// What the real-screen suites share: an X server of the suite's own (Xvfb,
// through Qt's xcb platform, not the offscreen one the other suites use),
// optionally a window manager on it, the mouse and keyboard through the X
// server (xdotool), and the screen's own picture.
//
//     int main(int argc, char *argv[])
//     {
//         return RealScreen::exec<MyRealScreenTest>(argc, argv, __FILE__);
//     }

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <QTest>

#include <functional>
#include <memory>

class QMetaObject;
class QProcess;
class QWidget;

namespace RealScreen {

// An X server of the suite's own, on a display it chose itself (two suites
// started at once never share one). It ends with the suite however the suite
// ends, and writes nothing to the suite's output: its messages go to a file,
// shown when it does not start.
class VirtualScreen {
public:
    VirtualScreen();
    ~VirtualScreen();

    bool start();
    QString display() const { return m_display; }
    QString errorString() const { return m_error; }

    // A window manager (openbox) on the screen, until stopWindowManager();
    // false when none is installed or it did not take the screen.
    bool startWindowManager();
    void stopWindowManager();
    bool hasWindowManager() const;

private:
    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_manager;
    QString m_display;
    QString m_error;
};

// The suite's screen (set by exec before the tests run), or null when no X
// server could be started.
VirtualScreen *screen();

// xdotool with these arguments, waited for; false (with a warning) when it
// failed.
bool xdotool(const QStringList &arguments);
// The pointer brought to `global`, waited for here: xdotool's own --sync
// waits for ever when the pointer is there already.
bool pointAt(QPoint global);
// `clicks` clicks of the wheel towards the person (what scrolls down); up
// when `up`.
bool wheelDown(int clicks);
bool wheelUp(int clicks);
// A click of the left button where the pointer is.
bool click();
// Keys through the X server, as a person types them ("Tab", "shift+Tab",
// "Return", "Escape", "space", "alt+Down"), to the window that has the
// keyboard, one after another.
bool keys(const QStringList &names);
// Text typed through the X server into the window that has the keyboard.
bool type(const QString &text);

// The widget's place on the screen, once the X server has its window where
// the toolkit has it (placed).
QRect globalRect(const QWidget *widget);

// Whether the window manager has framed `window` (its title bar above it)
// within the tests' bound: a loaded machine may take seconds after the
// manager took the screen, and a click before may reach a window it does
// not manage yet.
bool framed(const QWidget *window);

// Whether the X server has `window` where the toolkit has it (its place is
// sent to the server and may be changed by the window manager, so the two
// differ for a moment after a move), within the tests' bound: a point taken
// from the toolkit's geometry is then the point the click reaches.
bool placed(const QWidget *window);

// The frame the window manager drew around `window` (the window itself
// without a manager), as the X server has it; null when the server cannot
// say. The toolkit reads a window's frame when first asked and keeps it
// until the window's next move or resize: asked while the manager was still
// building the frame (1 px wide at first, seen on a loaded machine), it
// keeps that frame, where the server has the one shown.
QRect frameOnScreen(const QWidget *window);

// The screen as the X server shows it, or the part of it at `area` (global
// coordinates).
QImage screenPicture(const QRect &area = {});

// The folder the suite's pictures go to (made on first use): the system's
// temporary folder, "varena_<name>".
QString picturesFolder(const QString &name);

// "--shard k/n" on the command line: the k-th of n shares of the test
// functions of `tests` (every n-th, in their order, from the k-th), so that
// a suite runs as n processes side by side, each with its own X server and
// backend. The other arguments are QtTest's.
QStringList testArguments(const QMetaObject &tests, const QStringList &arguments);

// Starts the X server, then the application object on it, then the tests
// (the QtTest object T). Without an X server the tests run offscreen and
// fail in their initTestCase.
int run(int argc, char *argv[], const QMetaObject &tests, const std::function<int(const QStringList &)> &exec,
        const char *sourcePath);

template<typename T>
int exec(int argc, char *argv[], const char *sourcePath)
{
    return run(argc, argv, T::staticMetaObject,
               [](const QStringList &arguments) {
                   T test;
                   return QTest::qExec(&test, arguments);
               },
               sourcePath);
}

} // namespace RealScreen
