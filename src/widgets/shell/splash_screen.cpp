/*
 * Runs one animation from 0 to 1 and paints the logo from its current value. The constructor
 * starts the animation, each new value is stored in m_progress and requests a repaint, and
 * paintEvent derives both size and opacity from that field.
 */
#include "widgets/shell/splash_screen.h"

#include "widgets/theme/theme.h"

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>
#include <QVariantAnimation>

namespace {
constexpr int kLogo = 150;
constexpr int kGap = 16;
} // namespace

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent), m_animation(new QVariantAnimation(this))
{
    // Ease-out: the cubic Bézier (0, 0) (0.58, 1).
    QEasingCurve easeOut(QEasingCurve::BezierSpline);
    easeOut.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    // The values are doubles on purpose: with integers the animation would interpolate whole
    // numbers and the logo would jump instead of growing.
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(2000);
    m_animation->setEasingCurve(easeOut);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        update();
    });
    m_animation->start();
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(rect().topLeft(), rect().bottomRight());
    gradient.setColorAt(0, QColor(0xF5, 0xF5, 0xF5));
    gradient.setColorAt(1, QColor(0xEA, 0xEA, 0xEA));
    p.fillRect(rect(), gradient);

    if (m_progress <= 0)
        return;
    // The column of logo and gap is centred; the logo scales about its centre.
    const QPointF centre(width() / 2.0, (height() - kGap) / 2.0);
    // In a 400 × 600 window at progress 0.5, the side is 75, the centre (200, 292) and the target
    // starts at (162.5, 254.5).
    const qreal side = kLogo * m_progress;
    const QRectF target(centre.x() - side / 2, centre.y() - side / 2, side, side);
    const QPixmap logo = Theme::logo();
    const QSizeF fitted = QSizeF(logo.size()).scaled(target.size(), Qt::KeepAspectRatio);
    // Set after the background is filled, so the gradient stays opaque.
    p.setOpacity(m_progress);
    p.drawPixmap(QRectF(target.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted), logo,
                 QRectF(logo.rect()));
}
