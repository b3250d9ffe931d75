/*
 * Draws a switch whose whole look follows one number, m_position. A change of the checked state,
 * by click, key or code, arrives through toggled(), which slides m_position to its new end or sets
 * it at once; paintEvent then blends colours, outline and thumb from it.
 */
#include "widgets/shell/toggle_switch.h"

#include <QPainter>
#include <QVariantAnimation>

ToggleSwitch::ToggleSwitch(const QColor &activeColor, QWidget *parent)
    : QAbstractButton(parent), m_active(activeColor), m_slide(new QVariantAnimation(this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    m_slide->setDuration(150);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_slide, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_position = value.toReal();
        update();
    });
    // The slide starts from the present position, so a switch reversed at 0.6 runs from 0.6 back
    // to 0 without a jump.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        m_slide->stop();
        m_slide->setStartValue(m_position);
        m_slide->setEndValue(on ? 1.0 : 0.0);
        // A hidden switch takes its end position directly, so it does not slide when it is first
        // shown.
        if (isVisible()) {
            m_slide->start();
        } else {
            m_position = on ? 1.0 : 0.0;
            update();
        }
    });
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // At 52 × 32 the track is 50 × 30 with a radius of 15, so the thumb's centre travels from x =
    // 16 to x = 36.
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const QColor outline(0x79, 0x74, 0x7E);
    const QColor offTrack(0xE6, 0xE0, 0xE9);

    // The track: the active colour when on, light with an outline when off.
    QColor fill = offTrack;
    if (m_position > 0) {
        fill.setRedF(offTrack.redF() + (m_active.redF() - offTrack.redF()) * m_position);
        fill.setGreenF(offTrack.greenF() + (m_active.greenF() - offTrack.greenF()) * m_position);
        fill.setBlueF(offTrack.blueF() + (m_active.blueF() - offTrack.blueF()) * m_position);
    }
    // The outline thins from 2 to nothing. At 1 the pen is dropped, because Qt draws a pen of
    // width 0 as a one-pixel line.
    painter.setPen(m_position < 1 ? QPen(outline, 2 * (1 - m_position)) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);

    // The thumb: 16 off, 24 on, sliding from one end to the other.
    const qreal diameter = 16 + 8 * m_position;
    const qreal startX = track.left() + radius;
    const qreal endX = track.right() - radius;
    const QPointF centre(startX + (endX - startX) * m_position, track.center().y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_position > 0.5 ? QColor(Qt::white) : outline);
    painter.drawEllipse(centre, diameter / 2, diameter / 2);
    if (!isEnabled()) {
        painter.setBrush(QColor(255, 255, 255, 120));
        painter.drawRoundedRect(track, radius, radius);
    }
}
