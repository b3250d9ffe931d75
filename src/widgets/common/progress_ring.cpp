/*
 * Draws a ring that either spins as a three-quarter arc or is filled up to a given fraction.
 * m_progress chooses between the two: without a value, an endless animation moves m_angle and
 * repaints. The animation is started only for a visible ring, and hiding stops it.
 */
#include "widgets/common/progress_ring.h"

#include <QPainter>
#include <QVariantAnimation>

ProgressRing::ProgressRing(const QColor &color, int diameter, qreal stroke, QWidget *parent)
    : QWidget(parent), m_color(color), m_diameter(diameter), m_stroke(stroke), m_spin(new QVariantAnimation(this))
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(360.0);
    m_spin->setDuration(1000);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_angle = v.toReal();
        update();
    });
}

void ProgressRing::setProgress(std::optional<qreal> fraction)
{
    if (fraction)
        fraction = qBound<qreal>(0, *fraction, 1);
    // A hidden ring is not started here; showEvent does that when it appears.
    m_progress = fraction;
    if (m_progress)
        m_spin->stop();
    else if (isVisible())
        m_spin->start();
    update();
}

void ProgressRing::showEvent(QShowEvent *event)
{
    if (!m_progress)
        m_spin->start();
    QWidget::showEvent(event);
}

void ProgressRing::hideEvent(QHideEvent *event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}

// Negative spans run clockwise: a progress of 0.25 gives -1440, a quarter circle from the top.
void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(m_color, m_stroke);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    // Half the pen lies outside the arc's path; a stroke of 2.5 needs 1.75 with the margin for
    // smoothed edges.
    const qreal inset = m_stroke / 2 + 0.5;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // Qt angles are in 1/16 degree, counter-clockwise; spin clockwise.
    if (m_progress)
        p.drawArc(box, 90 * 16, int(-*m_progress * 360 * 16));
    else
        p.drawArc(box, int(-m_angle * 16), 270 * 16);
}
