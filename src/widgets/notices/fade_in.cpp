/*
 * Lays a cover in the background's colour over a widget and makes it clearer until the widget
 * shows in full. The cover is a child of the widget and the animation a child of the cover, so
 * deleting either parent ends the fade. Each animation value goes to setClearness, which repaints
 * the cover.
 */
#include "widgets/notices/fade_in.h"

#include <QEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QVariantAnimation>
#include <QWidget>

namespace {

// The colour painted behind `widget`: that of the nearest ancestor that
// fills its background, else the window's.
QColor backgroundBehind(const QWidget *widget)
{
    // Starts at the widget itself, so one that fills its own background fades in from that colour.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->autoFillBackground())
            return w->palette().color(w->backgroundRole());
        if (w->isWindow())
            return w->palette().color(QPalette::Window);
    }
    return widget->palette().color(QPalette::Window);
}

class FadeCover : public QWidget {
public:
    explicit FadeCover(QWidget *target) : QWidget(target)
    {
        setObjectName(QStringLiteral("fadeInCover"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(target->rect());
        // As a filter on its target, the cover follows resizes and new children without the
        // target's help.
        target->installEventFilter(this);
    }

    void setClearness(qreal clearness)
    {
        m_clearness = clearness;
        raise();
        update();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        // A child added later would stack above the cover.
        if (watched == parent() && event->type() == QEvent::ChildAdded)
            raise();
        return false;
    }

    void paintEvent(QPaintEvent *event) override
    {
        QColor colour = backgroundBehind(parentWidget());
        // Scales the colour's own alpha: at clearness 0.25 an opaque colour is painted at 0.75.
        colour.setAlphaF(colour.alphaF() * (1.0 - m_clearness));
        QPainter(this).fillRect(event->rect(), colour);
    }

private:
    qreal m_clearness = 0.0;
};

} // namespace

namespace FadeIn {

void run(QWidget *widget, int durationMs)
{
    // Starting again replaces a running fade, so covers do not pile up; without one, this deletes
    // null, which does nothing.
    delete coverOf(widget);
    auto *cover = new FadeCover(widget);
    cover->show();
    auto *animation = new QVariantAnimation(cover);
    animation->setDuration(durationMs);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    QObject::connect(animation, &QVariantAnimation::valueChanged, cover,
                     [cover](const QVariant &value) { cover->setClearness(value.toReal()); });
    // Deferred, because the animation sending this signal is the cover's child and would be
    // destroyed while still in use.
    QObject::connect(animation, &QVariantAnimation::finished, cover, &QObject::deleteLater);
    animation->start();
}

QWidget *coverOf(const QWidget *widget)
{
    return widget->findChild<QWidget *>(QStringLiteral("fadeInCover"), Qt::FindDirectChildrenOnly);
}

} // namespace FadeIn
