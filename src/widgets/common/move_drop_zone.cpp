/*
 * Turns a target's drag events into calls on its hooks. accepts decides on enter and move, and
 * drop returns the Action that carries out the move. places() offers the same zones to the
 * keyboard by searching the item's window for zone objects, so both routes pass through accepts
 * and end in the drop hook and its Action.
 */
#include "widgets/common/move_drop_zone.h"

#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QWidget>

#include <memory>

MoveDropZone *MoveDropZone::install(QWidget *target, Hooks hooks)
{
    return new MoveDropZone(target, std::move(hooks));
}

MoveDropZone::MoveDropZone(QWidget *target, Hooks hooks) : QObject(target), m_hooks(std::move(hooks))
{
    target->installEventFilter(this);
}

bool MoveDropZone::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        // Asked on each move as well as on entry. Returning true ends the event here, so the
        // target's own drag handlers do not see it.
        if (!m_hooks.accepts(drag->mimeData())) {
            drag->ignore();
            return true;
        }
        drag->setDropAction(Qt::MoveAction);
        drag->accept();
        if (event->type() == QEvent::DragEnter)
            m_hooks.highlight(true);
        return true;
    }
    case QEvent::DragLeave:
        m_hooks.highlight(false);
        break;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        m_hooks.highlight(false);
        const Action action = m_hooks.drop(drop->mimeData());
        if (!action) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::MoveAction);
        drop->accept();
        action();
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

QList<KeyboardMove::Place> MoveDropZone::places(const QWidget *item, QMimeData *payload)
{
    // Takes ownership of the payload before the checks, so an early return frees it too. Each run
    // closure shares it, keeping it alive while a returned place can still run.
    const std::shared_ptr<QMimeData> data(payload);
    QList<KeyboardMove::Place> out;
    if (!item || !payload)
        return out;
    for (MoveDropZone *zone : item->window()->findChildren<MoveDropZone *>()) {
        auto *target = qobject_cast<QWidget *>(zone->parent());
        const Hooks &hooks = zone->m_hooks;
        if (!target || !hooks.place || !target->isVisibleTo(item->window()) || !hooks.accepts(payload))
            continue;
        KeyboardMove::Place place = hooks.place(payload);
        if (place.path.isEmpty())
            continue;
        place.current = target == item || target->isAncestorOf(item);
        // The zone may be destroyed between listing and choosing; the QPointer then makes the run
        // do nothing.
        place.run = [zone = QPointer<MoveDropZone>(zone), data] {
            if (!zone)
                return;
            if (const Action action = zone->m_hooks.drop(data.get()))
                action();
        };
        out.append(std::move(place));
    }
    return out;
}
