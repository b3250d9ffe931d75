/*
 * Allocates size times ratio in device pixels, so 24x24 at ratio 2 is 48x48, and clears them, as a
 * new QPixmap starts with undefined content.
 */
#include "platform/clear_pixmap.h"

QPixmap clearPixmap(const QSize &size, qreal ratio)
{
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    return pixmap;
}
