#pragma once

#include "widgets/behaviour/wheel_guard.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;
class QWidget;

// Pull to refresh as a desktop offers it: a deliberate pull, never an
// ordinary wheel step. A wheel gesture (turns without a pause between them,
// see WheelGesture) that begins while the list is already at its top and
// turns on upwards past `overscrollToRefresh` loads again, once per gesture.
// A gesture that scrolled the list up to its top, single steps with pauses
// between them, a turn downwards and a touchpad's coasting after the finger
// left never do. F5 and Ctrl+R load again too.
//
//     auto *pull = new PullToRefresh(listArea->viewport(), listArea);
//     connect(pull, &PullToRefresh::triggered, this, &Page::reload);
//     PullToRefresh::addShortcuts(page, [this] { reload(); });   // F5 and Ctrl+R
//
// `watched` is the widget the wheel turns over; `area` is the scroll area
// whose top counts. Without an area the nearest scroll area around
// `watched` counts, found when the wheel turns (a widget that sits in a page
// it does not own); with none around, the list is always at its top. The
// object is a child of `watched`.
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    // How far one gesture turns beyond the top to load again, in eighths of
    // a degree: three notches of a common mouse wheel.
    static constexpr int overscrollToRefresh = 360;

    explicit PullToRefresh(QWidget *watched, QAbstractScrollArea *area = nullptr);

    // F5 and Ctrl+R while the focus is within `scope` run `reload`.
    static void addShortcuts(QWidget *scope, const std::function<void()> &reload);

Q_SIGNALS:
    void triggered();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool atTop() const;

    QWidget *m_watched;
    QPointer<QAbstractScrollArea> m_area;
    WheelGesture m_gesture;
    bool m_pulling = false;   // the gesture began at the top and has not pulled yet
    int m_overscroll = 0;
};
