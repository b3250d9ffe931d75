/*
 * Reports a height that slides from the old to the new content height, while the content itself
 * keeps its full size. A LayoutRequest from the content reaches eventFilter(), and follow() picks
 * the target and starts the animation. Each step calls updateGeometry(), so the parent layout asks
 * for the height again and gets the current value. m_shown holds the target, m_running tells which
 * height to report.
 */
#include "widgets/info_items/animated_height.h"

#include <QEasingCurve>
#include <QEvent>
#include <QVariantAnimation>

AnimatedHeight::AnimatedHeight(QWidget *content, int durationMs, QWidget *parent)
    : QWidget(parent), m_content(content), m_animation(new QVariantAnimation(this))
{
    m_content->setParent(this);
    m_content->installEventFilter(this);
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this] { updateGeometry(); });
    connect(m_animation, &QVariantAnimation::finished, this, [this] {
        // Cleared first, so the layout pass that follows reads the content's real height.
        m_running = false;
        updateGeometry();
    });
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Set before the animation starts: it reports its first value while it is
// still starting.
bool AnimatedHeight::isAnimating() const { return m_running; }

int AnimatedHeight::contentHeight(int width) const
{
    if (m_content->hasHeightForWidth() && width > 0)
        return m_content->heightForWidth(width);
    return m_content->sizeHint().height();
}

int AnimatedHeight::heightForWidth(int width) const
{
    if (isAnimating())
        return m_animation->currentValue().toInt();
    return contentHeight(width);
}

QSize AnimatedHeight::sizeHint() const
{
    const QSize hint = m_content->sizeHint();
    return {hint.width(), heightForWidth(width() > 0 ? width() : hint.width())};
}

QSize AnimatedHeight::minimumSizeHint() const { return {m_content->minimumSizeHint().width(), 0}; }

void AnimatedHeight::follow()
{
    const int target = contentHeight(width());
    if (m_shown < 0 || !isVisible()) {
        m_running = false;
        m_animation->stop();
        m_shown = target;
        updateGeometry();
        return;
    }
    // A change halfway continues from the current height: at 70 on the way from 40 to 100, a new
    // target of 40 runs from 70 to 40.
    const int from = isAnimating() ? m_animation->currentValue().toInt() : m_shown;
    m_shown = target;
    if (from == target) {
        updateGeometry();
        return;
    }
    m_animation->stop();
    m_animation->setStartValue(from);
    m_animation->setEndValue(target);
    m_running = true;
    m_animation->start();
}

bool AnimatedHeight::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && event->type() == QEvent::LayoutRequest) {
        // Let the content's own layout settle first, then follow its height.
        const bool handled = QWidget::eventFilter(watched, event);
        follow();
        placeContent();
        return handled;
    }
    return QWidget::eventFilter(watched, event);
}

void AnimatedHeight::placeContent()
{
    // Content of 100 px in a 60 px widget stays 100 and loses its lower 40; in 120 px it fills
    // 120.
    m_content->setGeometry(0, 0, width(), qMax(contentHeight(width()), height()));
}

void AnimatedHeight::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The animation itself causes resizes, and these must not replace its target.
    if (!isAnimating())
        m_shown = contentHeight(width());
    placeContent();
}

void AnimatedHeight::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_shown = contentHeight(width());
    placeContent();
}
