#include "widgets/common/cross_fade.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QWidget>

namespace CrossFade {

void run(QWidget *widget, int durationMs, const std::function<void()> &change)
{
    if (!widget->isVisible() || widget->size().isEmpty()) {
        change();
        return;
    }
    // The old picture, above the widget, fading out.
    auto *old = new QLabel(widget->parentWidget());
    old->setAttribute(Qt::WA_TransparentForMouseEvents);
    old->setPixmap(widget->grab());
    old->setGeometry(widget->geometry());
    auto *oldOpacity = new QGraphicsOpacityEffect(old);
    old->setGraphicsEffect(oldOpacity);
    old->show();
    old->raise();
    change();

    auto *fadeOut = new QPropertyAnimation(oldOpacity, "opacity", old);
    fadeOut->setDuration(durationMs);
    fadeOut->setStartValue(1.0);
    fadeOut->setEndValue(0.0);
    QObject::connect(fadeOut, &QPropertyAnimation::finished, old, &QObject::deleteLater);
    fadeOut->start();

    auto *newOpacity = new QGraphicsOpacityEffect(widget);
    newOpacity->setOpacity(0.0);
    widget->setGraphicsEffect(newOpacity);
    auto *fadeIn = new QPropertyAnimation(newOpacity, "opacity", widget);
    fadeIn->setDuration(durationMs);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    // Drawn plainly again once in (the effect would otherwise stay on).
    QObject::connect(fadeIn, &QPropertyAnimation::finished, widget, [widget, newOpacity] {
        if (widget->graphicsEffect() == newOpacity)
            widget->setGraphicsEffect(nullptr);
    });
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace CrossFade
