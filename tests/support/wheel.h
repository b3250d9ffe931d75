#pragma once

#include "widgets/behaviour/wheel_guard.h"

#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

#include <cstdlib>

// Mouse-wheel turns as the window system delivers them: each carries its
// time (turns close together are one gesture, see WheelGesture) and goes to
// the widget under the pointer, then up to its parents until one takes it,
// as one event. The clock is the process's, so gestures of different tests
// never run together.
//
//     Wheel wheel;
//     wheel.gesture(window, QPoint(100, 40), +3);   // three notches away from the person
//     wheel.pause();
//     wheel.turn(window, QPoint(100, 40), -1);       // one notch towards the person, a gesture of its own
class Wheel {
public:
    static constexpr int notch = 120;
    static constexpr int gapMs = 30;

    // `notches` turns without a pause, at `at` in the window of `within`
    // (positive: away from the person, what scrolls a page up).
    void gesture(QWidget *within, QPoint at, int notches)
    {
        const int step = notches > 0 ? notch : -notch;
        for (int i = 0; i < std::abs(notches); ++i) {
            turn(within, at, step);
            clock() += gapMs;
        }
    }

    // Longer than a gesture's pause: the next turn begins a new gesture.
    void pause() { clock() += WheelGesture::pauseMs + 100; }

    // One turn of `angle` at `at` (in the coordinates of `within`), with a
    // touchpad's phase and pixels when given; delivered to the widget under
    // that point. The same turn sent twice is one turn reaching two widgets.
    void turn(QWidget *within, QPoint at, int angle, Qt::ScrollPhase phase = Qt::NoScrollPhase, QPoint pixels = {})
    {
        send(within, at, QPoint(0, angle), phase, pixels, Qt::NoModifier);
    }

    // One turn of a wheel that turns sideways (positive: to the left), or of
    // the upright wheel with `modifiers` held.
    void sideways(QWidget *within, QPoint at, int angle) { send(within, at, QPoint(angle, 0), {}, {}, {}); }
    void turnHolding(QWidget *within, QPoint at, int angle, Qt::KeyboardModifiers modifiers)
    {
        send(within, at, QPoint(0, angle), {}, {}, modifiers);
    }

private:
    void send(QWidget *within, QPoint at, QPoint angle, Qt::ScrollPhase phase, QPoint pixels,
              Qt::KeyboardModifiers modifiers)
    {
        QWidget *window = within->window();
        const QPoint inWindow = within->mapTo(window, at);
        QWidget *target = window->childAt(inWindow);
        if (!target)
            target = window;
        const QPointF global = window->mapToGlobal(QPointF(inWindow));
        for (QWidget *w = target; w; w = w->parentWidget()) {
            // What QApplication does with a turn nobody took yet: the same
            // turn, at the same time, for the parent.
            QWheelEvent event(w->mapFromGlobal(global), global, pixels, angle, Qt::NoButton, modifiers, phase,
                              false);
            event.setTimestamp(clock());
            event.setAccepted(true);
            const bool handled = QApplication::sendEvent(w, &event);
            if ((handled && event.isAccepted()) || w->isWindow() || w->testAttribute(Qt::WA_NoMousePropagation))
                break;
        }
    }

    static quint64 &clock()
    {
        static quint64 now = 1'000'000;
        return now;
    }
};
