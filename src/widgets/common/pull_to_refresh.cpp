/*
 * Emits triggered() when a wheel gesture that began at the top of a list keeps scrolling upwards
 * far enough. The filter only observes: it returns false for wheel events, so the list still
 * scrolls. m_pulling and m_overscroll describe the current gesture and are reset when a new one
 * begins.
 */
#include "widgets/common/pull_to_refresh.h"

#include <QAbstractScrollArea>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QWheelEvent>

PullToRefresh::PullToRefresh(QWidget *watched, QAbstractScrollArea *area)
    : QObject(watched), m_watched(watched), m_area(area)
{
    watched->installEventFilter(this);
}

void PullToRefresh::addShortcuts(QWidget *scope, const std::function<void()> &reload)
{
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto *shortcut = new QShortcut(keys, scope);
        // Works only while the focus is within `scope`, so several pages can each have these keys.
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, scope, reload);
    }
}

bool PullToRefresh::atTop() const
{
    const QAbstractScrollArea *area = m_area;
    // Without a given area, the nearest scroll area among the ancestors counts; with none, the
    // widget is always at its top.
    for (QWidget *w = m_watched->parentWidget(); !area && w; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea *>(w);
    if (!area)
        return true;
    const QScrollBar *bar = area->verticalScrollBar();
    return bar->value() == bar->minimum();
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_watched || event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    const auto *wheel = static_cast<QWheelEvent *>(event);
    const WheelGesture::Turn turn = m_gesture.follow(*wheel);
    if (turn == WheelGesture::Turn::Repeat)
        return false;
    // Seen before the list scrolls: a gesture that starts above the top
    // scrolls it there and pulls nothing.
    if (turn == WheelGesture::Turn::Begins) {
        m_pulling = atTop();
        m_overscroll = 0;
    }
    const int upwards = wheel->angleDelta().y();
    // Momentum after the fingers have lifted adds nothing to the pull.
    if (wheel->phase() == Qt::ScrollMomentum || wheel->phase() == Qt::ScrollEnd || upwards == 0)
        return false;
    // One step down, or a list away from its top, ends the pull until the next gesture.
    if (upwards < 0 || !atTop()) {
        m_pulling = false;
        return false;
    }
    if (m_pulling) {
        m_overscroll += upwards;
        if (m_overscroll >= overscrollToRefresh) {
            // Cleared before the signal, so one gesture triggers at most once.
            m_pulling = false;
            Q_EMIT triggered();
        }
    }
    return false;
}
