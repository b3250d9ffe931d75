/*
 * Hides an abrupt change of content behind a snapshot of the old one. run() grabs the widget,
 * applies the change and hands the picture to fadeOut(), which lays it over the parent and lowers
 * its opacity until it deletes itself.
 */
#include "widgets/common/cross_fade.h"

#include <QPainter>
#include <QPixmap>
#include <QVariantAnimation>
#include <QWidget>

namespace {

class FadingPicture : public QWidget {
public:
    FadingPicture(QWidget *parent, const QPixmap &picture) : QWidget(parent), m_picture(picture)
    {
        setObjectName(QStringLiteral("crossFadePicture"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setOpacity(qreal opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setOpacity(m_opacity);
        p.drawPixmap(0, 0, m_picture);
    }

private:
    QPixmap m_picture;
    qreal m_opacity = 1.0;
};

} // namespace

namespace CrossFade {

void fadeOut(QWidget *parent, const QPixmap &picture, const QRect &geometry, int durationMs)
{
    auto *old = new FadingPicture(parent, picture);
    old->setGeometry(geometry);
    old->show();
    old->raise();
    // A child of the picture: if the parent goes in mid-fade, picture and animation go with it.
    auto *fade = new QVariantAnimation(old);
    fade->setDuration(durationMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QObject::connect(fade, &QVariantAnimation::valueChanged, old,
                     [old](const QVariant &value) { old->setOpacity(value.toReal()); });
    QObject::connect(fade, &QVariantAnimation::finished, old, &QObject::deleteLater);
    fade->start();
}

void run(QWidget *widget, int durationMs, const std::function<void()> &change)
{
    // With nothing on screen to fade from, or no parent to hold the picture, the change still
    // runs, just without a fade.
    if (!widget->isVisible() || widget->size().isEmpty() || !widget->parentWidget()) {
        change();
        return;
    }
    // The old picture, above the changed widget, fading out.
    const QPixmap before = widget->grab();
    // Taken before the change, which may resize the widget, and in the parent's coordinates, where
    // the picture is placed. The widget itself must survive the change, as its parent is asked for
    // afterwards.
    const QRect where = widget->geometry();
    change();
    fadeOut(widget->parentWidget(), before, where, durationMs);
}

} // namespace CrossFade
