#include "widgets/common/move_drop_zone.h"

#include <QDropEvent>
#include <QWidget>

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
