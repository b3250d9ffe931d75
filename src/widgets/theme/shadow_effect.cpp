#include "widgets/theme/shadow_effect.h"

#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <vector>

void blurAlpha(QImage &image, qreal radius)
{
    if (radius <= 0 || image.isNull())
        return;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int width = image.width();
    const int height = image.height();
    std::vector<float> alpha(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        float *row = alpha.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = float(qAlpha(line[x]));
    }

    // Each step keeps `keep` of the running value and takes the rest from the
    // next pixel, so a lone pixel's weight falls to 2/255 (under one level of
    // a shadow's colour) after `radius` pixels. Run once each way, the two
    // one-sided tails make a symmetric soft edge centred on the original one.
    const float keep = float(std::exp(-std::log(255.0 / 2.0) / radius));
    const float take = 1.0f - keep;
    const auto smooth = [take](float *first, int count, size_t stride) {
        float value = first[0];
        for (int i = 0; i < count; ++i) {
            float &at = first[size_t(i) * stride];
            value += take * (at - value);
            at = value;
        }
        value = first[size_t(count - 1) * stride];
        for (int i = count - 1; i >= 0; --i) {
            float &at = first[size_t(i) * stride];
            value += take * (at - value);
            at = value;
        }
    };
    for (int y = 0; y < height; ++y)
        smooth(alpha.data() + size_t(y) * size_t(width), width, 1);
    for (int x = 0; x < width; ++x)
        smooth(alpha.data() + x, height, size_t(width));

    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const float *row = alpha.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            line[x] = qRgba(0, 0, 0, std::clamp(int(row[x] + 0.5f), 0, 255));
    }
}

namespace {

// The shadow of `picture` (the widget with room around it): its alpha moved
// by `offset`, blurred by `radius`, filled with `color`.
QImage shadowOf(const QPixmap &picture, qreal radius, const QColor &color, const QPointF &offset)
{
    QImage shadow(picture.size(), QImage::Format_ARGB32_Premultiplied);
    shadow.setDevicePixelRatio(picture.devicePixelRatio());
    shadow.fill(0);
    {
        QPainter p(&shadow);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawPixmap(offset, picture);
    }
    blurAlpha(shadow, radius);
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
