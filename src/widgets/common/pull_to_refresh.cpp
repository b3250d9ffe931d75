#include "widgets/common/pull_to_refresh.h"

#include <QAbstractScrollArea>
#include <QKeySequence>
#include <QScrollBar>
#include <QShortcut>
#include <QTimer>
#include <QWheelEvent>

PullToRefresh::PullToRefresh(QWidget *watched, QAbstractScrollArea *area)
    : QObject(watched), m_watched(watched), m_area(area), m_reset(new QTimer(this))
{
    m_reset->setSingleShot(true);
    m_reset->setInterval(400);
    connect(m_reset, &QTimer::timeout, this, [this] { m_overscroll = 0; });
    watched->installEventFilter(this);
}

void PullToRefresh::addShortcuts(QWidget *scope, const std::function<void()> &reload)
{
    for (const QKeySequence &keys : {QKeySequence(Qt::Key_F5), QKeySequence(Qt::CTRL | Qt::Key_R)}) {
        auto *shortcut = new QShortcut(keys, scope);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(shortcut, &QShortcut::activated, scope, reload);
    }
}

bool PullToRefresh::atTop() const
{
    const QAbstractScrollArea *area = m_area;
    for (QWidget *w = m_watched->parentWidget(); !area && w; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea *>(w);
    if (!area)
        return true;
    const QScrollBar *bar = area->verticalScrollBar();
    return bar->value() == bar->minimum();
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::Wheel) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->angleDelta().y() > 0 && atTop()) {
            m_overscroll += wheel->angleDelta().y();
            m_reset->start();
            if (m_overscroll >= overscrollToRefresh) {
                m_overscroll = 0;
                Q_EMIT triggered();
            }
        } else {
            m_overscroll = 0;
        }
    }
    return QObject::eventFilter(watched, event);
}
