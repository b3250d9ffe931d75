// The signed-in window (an administrator's home tab) resized by the X server
// between 1600 and 800 px wide, across the 1400 px line where every text
// changes size, as a person drags a window's edge: for each resize, the time
// from the window's resize to its first paint, how many paints followed
// until it settled, and how many widgets still moved or changed size after
// that first paint (none: the first frame shown was the whole new layout).
// A picture of the screen at each width is saved in the folder given as the
// first argument (default /tmp/resize_look). Run under a display:
//
//     xvfb-run -a -s "-screen 0 1600x1000x24" build/test/bench/resize_look/look_resize /tmp/look

#include "look_support.h"
#include "support/child_process.h"
#include "support/network_watch.h"

#include "app/app_setup.h"
#include "app/my_app.h"
#include "widgets/shell/dashboard_screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <vector>

using Look::expect;

namespace {

// What happened to the window after a resize began.
class FrameWatch : public QObject {
public:
    explicit FrameWatch(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }

    void begin()
    {
        m_started = false;
        m_firstPaintMs = -1;
        m_paints = 0;
        m_movedAfter = 0;
        m_moved.clear();
        m_clock.start();
    }
    bool started() const { return m_started; }
    double firstPaintMs() const { return m_firstPaintMs; }
    int paints() const { return m_paints; }
    int movedAfter() const { return m_movedAfter; }
    // The first few that moved, by their class and name up to the window.
    const QStringList &moved() const { return m_moved; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Resize:
            if (watched == m_window && !m_started) {
                m_started = true;
                m_resizedAt = m_clock.nsecsElapsed();
            } else if (m_firstPaintMs >= 0 && watched->isWidgetType()
                       && static_cast<QWidget *>(watched)->isVisible()) {
                moved(watched);
            }
            break;
        case QEvent::Move:
            if (m_firstPaintMs >= 0 && watched != m_window && watched->isWidgetType()
                && static_cast<QWidget *>(watched)->isVisible())
                moved(watched);
            break;
        case QEvent::UpdateRequest:
            if (watched == m_window && m_started) {
                if (m_firstPaintMs < 0)
                    m_firstPaintMs = double(m_clock.nsecsElapsed() - m_resizedAt) / 1e6;
                ++m_paints;
            }
            break;
        case QEvent::Expose:
            if (watched == m_window->windowHandle() && m_started) {
                if (m_firstPaintMs < 0)
                    m_firstPaintMs = double(m_clock.nsecsElapsed() - m_resizedAt) / 1e6;
                ++m_paints;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void moved(QObject *widget)
    {
        if (++m_movedAfter > 10)
            return;
        QString chain;
        for (QObject *o = widget; o && o != m_window; o = o->parent())
            chain = QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(':') + o->objectName()
                  + QLatin1Char('/') + chain;
        m_moved << chain;
    }

    QWidget *m_window;
    QElapsedTimer m_clock;
    qint64 m_resizedAt = 0;
    bool m_started = false;
    double m_firstPaintMs = -1;
    int m_paints = 0;
    int m_movedAfter = 0;
    QStringList m_moved;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    AppSetup::initialize(app);
    Look::Session look(argc, argv, QStringLiteral("/tmp/resize_look"));
    if (!look.start())
        return 1;
    NetworkWatch network;
    look.signIn(QStringLiteral("admin@varena.com.br"), QStringLiteral("varena123"));

    MyApp window;
    if (!Look::openDashboard(&window, {1600, 1000}))
        return 1;
    expect(network.settle(20000, 400), "loads settled");
    QTest::qWait(1000);

    FrameWatch watch(&window);
    std::vector<double> firstPaints;
    const QString id = QString::number(window.winId());
    for (int i = 0; i < 8; ++i) {
        const int width = i % 2 == 0 ? 800 : 1600;
        watch.begin();
        ChildProcess::run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), id, QString::number(width),
                                                      QStringLiteral("1000")});
        expect(QTest::qWaitFor([&] { return watch.started() && watch.firstPaintMs() >= 0; }, 10000),
               "resized and painted");
        QTest::qWait(1500);
        std::printf("%4d px: first paint %.1f ms after the resize, %d paints, %d widgets moved after it\n", width,
                    watch.firstPaintMs(), watch.paints(), watch.movedAfter());
        for (const QString &chain : watch.moved())
            std::printf("    moved: %s\n", qPrintable(chain));
        firstPaints.push_back(watch.firstPaintMs());
        if (i >= 6)
            look.shootWindow(&window, QStringLiteral("%1_after_resizes").arg(width), network);
    }
    std::sort(firstPaints.begin(), firstPaints.end());
    std::printf("resize to first paint: min %.1f median %.1f max %.1f ms\n", firstPaints.front(),
                firstPaints[firstPaints.size() / 2], firstPaints.back());
    look.stop();
    return 0;
}
