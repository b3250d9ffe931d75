/*
 * Watches the whole application's events and, whenever a drag picture's window is exposed, sets
 * that window's mask again from the bitmap taken at construction.
 */
#include "widgets/common/carried_shape.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPixmap>
#include <QRegion>
#include <QWindow>

CarriedShape::CarriedShape(const QPixmap &picture) : m_mask(picture.mask()), m_ratio(picture.devicePixelRatio())
{
    // A pixmap without an alpha channel has a null mask and needs no cutting.
    if (!m_mask.isNull())
        QCoreApplication::instance()->installEventFilter(this);
}

bool CarriedShape::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Expose && watched->inherits("QShapedPixmapWindow")) {
        auto *window = static_cast<QWindow *>(watched);
        // The mask in the window's logical pixels, as the pixmap's.
        const QSize size = (QSizeF(m_mask.size()) / m_ratio).toSize();
        // At ratio 2, a mask 200 pixels wide is scaled to 100.
        window->setMask(QRegion(QBitmap::fromPixmap(m_mask.scaled(size))));
    }
    return false;
}
