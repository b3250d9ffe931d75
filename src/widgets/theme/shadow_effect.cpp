#include "widgets/theme/shadow_effect.h"

#include <QPainter>
#include <QPixmap>

// Qt's own blur (QtWidgets exports it; QGraphicsDropShadowEffect uses it).
Q_DECL_IMPORT void qt_blurImage(QPainter *painter, QImage &image, qreal radius, bool quality, bool alphaOnly,
                                int transposed = 0);

namespace {

// The shadow of `picture` (the widget with room around it): its alpha moved
// by `offset`, blurred by `radius`, filled with `color`; the same steps as
// QGraphicsDropShadowEffect takes at each paint.
QImage shadowOf(const QPixmap &picture, qreal radius, const QColor &color, const QPointF &offset)
{
    QImage moved(picture.size(), QImage::Format_ARGB32_Premultiplied);
    moved.setDevicePixelRatio(picture.devicePixelRatio());
    moved.fill(0);
    {
        QPainter p(&moved);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawPixmap(offset, picture);
    }
    QImage shadow(moved.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(picture.devicePixelRatio());
    shadow.fill(0);
    {
        QPainter p(&shadow);
        qt_blurImage(&p, moved, radius, false, true);
    }
    QPainter p(&shadow);
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(shadow.rect(), color);
    return shadow;
}

} // namespace

ShadowEffect::ShadowEffect(qreal blurRadius, const QColor &color, const QPointF &offset, QObject *parent)
    : QGraphicsEffect(parent), m_blur(blurRadius), m_color(color), m_offset(offset)
{
}

QRectF ShadowEffect::boundingRectFor(const QRectF &rect) const
{
    return rect.united(rect.translated(m_offset).adjusted(-m_blur, -m_blur, m_blur, m_blur));
}

void ShadowEffect::draw(QPainter *painter)
{
    if (m_blur <= 0 && m_offset.isNull()) {
        drawSource(painter);
        return;
    }
    const QRect widget = sourceBoundingRect(Qt::DeviceCoordinates).toAlignedRect();
    if (widget.isEmpty())
        return;
    if (m_shadow.isNull() || widget.size() != m_madeFor) {
        // A new size: one picture of the widget, for its shape.
        QPoint at;
        const QPixmap picture = sourcePixmap(Qt::DeviceCoordinates, &at, PadToEffectiveBoundingRect);
        if (picture.isNull())
            return;
        m_shadow = shadowOf(picture, m_blur, m_color, m_offset);
        m_madeFor = widget.size();
        m_shadowAt = at - widget.topLeft();
    }
    const QTransform kept = painter->worldTransform();
    painter->setWorldTransform(QTransform());
    painter->drawImage(widget.topLeft() + m_shadowAt, m_shadow);
    painter->setWorldTransform(kept);
    drawSource(painter);
}
