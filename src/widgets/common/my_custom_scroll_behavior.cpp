#include "widgets/common/my_custom_scroll_behavior.h"

#include "widgets/behaviour/app_filter.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>

namespace {

const char *const kOrientations = "varenaDragScroll";

// One filter for the whole application: it follows a press that starts in
// the viewport of an area that allows dragging, whatever child receives it.
class DragScrollFilter : public QObject {
public:
    // Made by AppFilter, the one of the application.
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Mouse events reach the window object first and then the widget:
        // only the widget's copy counts.
        if (!watched->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            return press(watched, static_cast<QMouseEvent *>(event));
        case QEvent::MouseMove:
            return move(static_cast<QMouseEvent *>(event));
        case QEvent::MouseButtonRelease:
            return release(watched, static_cast<QMouseEvent *>(event));
        default:
            return false;
        }
    }

private:

    static QAbstractScrollArea *areaFor(QObject *target)
    {
        auto *widget = qobject_cast<QWidget *>(target);
        for (QWidget *w = widget; w; w = w->parentWidget()) {
            if (w->isWindow())
                return nullptr;
            auto *area = qobject_cast<QAbstractScrollArea *>(w->parentWidget());
            if (area && area->viewport() == w && area->property(kOrientations).isValid())
                return area;
            // Scroll bars of an area drag on their own.
            if (qobject_cast<QScrollBar *>(w))
                return nullptr;
        }
        return nullptr;
    }

    bool press(QObject *watched, QMouseEvent *event)
    {
        if (event->button() != Qt::LeftButton || event->source() != Qt::MouseEventNotSynthesized)
            return false;
        QAbstractScrollArea *area = areaFor(watched);
        if (!area)
            return false;
        m_area = area;
        m_target = qobject_cast<QWidget *>(watched);
        m_start = event->globalPosition().toPoint();
        m_startH = area->horizontalScrollBar()->value();
        m_startV = area->verticalScrollBar()->value();
        m_dragging = false;
        return false;
    }

    bool move(QMouseEvent *event)
    {
        if (!m_area || !(event->buttons() & Qt::LeftButton))
            return false;
        const QPoint delta = event->globalPosition().toPoint() - m_start;
        const auto orientations = Qt::Orientations(m_area->property(kOrientations).toInt());
        if (!m_dragging) {
            const int along = (orientations & Qt::Horizontal ? std::abs(delta.x()) : 0)
                + (orientations & Qt::Vertical ? std::abs(delta.y()) : 0);
            if (along < QApplication::startDragDistance())
                return false;
            m_dragging = true;
            // Whatever was pressed is no longer pressed.
            if (auto *button = qobject_cast<QAbstractButton *>(m_target.data()))
                button->setDown(false);
        }
        if (orientations & Qt::Horizontal)
            m_area->horizontalScrollBar()->setValue(m_startH - delta.x());
        if (orientations & Qt::Vertical)
            m_area->verticalScrollBar()->setValue(m_startV - delta.y());
        return true;
    }

    bool release(QObject *watched, QMouseEvent *event)
    {
        if (event->button() != Qt::LeftButton || !m_area)
            return false;
        const bool dragged = m_dragging;
        m_area = nullptr;
        m_dragging = false;
        if (!dragged || watched != m_target)
            return false;
        // The press became a drag: hand the receiver a release far outside
        // it, which every widget reads as a cancelled click.
        const QPointF outside(-100000, -100000);
        QMouseEvent cancelled(QEvent::MouseButtonRelease, outside, event->scenePosition(),
                              event->globalPosition(), event->button(), event->buttons(), event->modifiers());
        m_target = nullptr;
        QCoreApplication::sendEvent(watched, &cancelled);
        return true;
    }

    QPointer<QAbstractScrollArea> m_area;
    QPointer<QWidget> m_target;
    QPoint m_start;
    int m_startH = 0;
    int m_startV = 0;
    bool m_dragging = false;
};

} // namespace

void MyCustomScrollBehavior::apply(QAbstractScrollArea *area, Qt::Orientations orientations)
{
    area->setProperty(kOrientations, int(orientations));
    AppFilter::install<DragScrollFilter>();
}

bool MyCustomScrollBehavior::isApplied(const QAbstractScrollArea *area)
{
    return area->property(kOrientations).isValid();
}
