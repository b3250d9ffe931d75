#pragma once

// What the benchmarks share: the spread of a figure over runs, the
// process's resident memory, the longest stall while a list is scrolled
// from top to bottom by wheel steps, and waiting on the event loop as the
// application runs it. Header only; each benchmark is its own
// program.

#include <QAbstractScrollArea>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <QScrollBar>
#include <QWheelEvent>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace ListBench {

inline double ms(const QElapsedTimer &t) { return double(t.nsecsElapsed()) / 1e6; }

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// "name   min / median / max unit" for the figures of every run.
inline void print(const char *name, std::vector<double> v, const char *unit = "ms")
{
    if (v.empty())
        return;
    std::sort(v.begin(), v.end());
    std::printf("%-22s %9.2f / %9.2f / %9.2f %s\n", name, v.front(), v[v.size() / 2], v.back(), unit);
}

inline void printHeading()
{
    std::printf("%-22s %9s   %9s   %9s\n", "", "min", "median", "max");
}

// Runs the event loop as the application does (QEventLoop::exec) until
// `done` holds or `timeoutMs` pass; false on the timeout. A figure timed
// across several passes (a reply, then pieces on later turns) is waited for
// with this, not QTest::qWaitFor, which sleeps 10 ms between passes.
//
// `done` is asked again once the loop has stopped: the pass in which it
// held goes on with the other timers and events that were due (a piece
// built, a request it starts), and what it says then is the answer; when it
// no longer holds, the wait goes on. `done` may keep state (a quiet time):
// it is asked as often as a pass allows.
template<typename Predicate>
bool waitFor(Predicate done, int timeoutMs)
{
    if (done())
        return true;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const qint64 left = timeoutMs - waited.elapsed();
        if (left <= 0)
            return false;
        QEventLoop loop;
        QTimer poll;
        poll.setTimerType(Qt::PreciseTimer);
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
        poll.start();
        deadline.start(int(left));
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done())
            return true;
    }
}

// Frees what earlier runs left (deferred deletions, the allocator's free
// pages), so the next reading of the resident memory starts from the same
// floor.
inline void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    malloc_trim(0);
}

// The process's resident memory in KiB (Linux), 0 where it cannot be read.
inline double residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    if (fields.size() < 2)
        return 0;
    return fields.at(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

// Scrolls `view` from its top to its bottom (from its start to its end for a
// sideways strip) by wheel steps over its viewport
// (one notch each, as a mouse sends them) and returns the longest step: the
// event handled and the viewport painted; -1 when the wheel stopped moving
// the list before its bottom. `steps` receives how many it took.
inline double wheelScrollStall(QAbstractScrollArea *view, int *steps = nullptr,
                               Qt::Orientation along = Qt::Vertical)
{
    QScrollBar *bar = along == Qt::Vertical ? view->verticalScrollBar() : view->horizontalScrollBar();
    const QPoint notch = along == Qt::Vertical ? QPoint(0, -120) : QPoint(-120, 0);
    QApplication::processEvents();
    bar->setValue(0);
    QWidget *viewport = view->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    double longest = 0;
    int count = 0;
    int stuck = 0;
    while (bar->value() < bar->maximum() && stuck < 3) {
        const int before = bar->value();
        QElapsedTimer step;
        step.start();
        // To the widget under the pointer, as the window system would; an
        // ignored wheel travels up towards the scrolling view (Qt does that
        // only for the window system's own events).
        QWidget *target = viewport->childAt(at.toPoint());
        if (!target)
            target = viewport;
        for (QWidget *w = target; w; w = w == view ? nullptr : w->parentWidget()) {
            QWheelEvent wheel(w->mapFrom(view->window(), viewport->mapTo(view->window(), at)),
                              viewport->mapToGlobal(at), QPoint(), notch, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            const bool handled = QApplication::sendEvent(w, &wheel);
            if (handled && wheel.isAccepted())
                break;
        }
        viewport->repaint();
        longest = std::max(longest, ms(step));
        ++count;
        stuck = bar->value() == before ? stuck + 1 : 0;
    }
    if (steps)
        *steps = count;
    return bar->value() < bar->maximum() ? -1 : longest;
}

} // namespace ListBench
