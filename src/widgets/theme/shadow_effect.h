#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QPointF>

// Softens the alpha of `image` (made ARGB32 premultiplied) by `radius`
// pixels in place, leaving black of that alpha: what a shadow's colour is
// then filled into. A filter run forwards and backwards over each row and
// each column, so its cost grows with the pixels, not with the radius.
void blurAlpha(QImage &image, qreal radius);

// The soft shadow under a card, as QGraphicsDropShadowEffect shows it (the
// widget's alpha, moved by the offset, blurred by the radius and coloured)
// but made once per size of the widget instead of at every paint: the widget
// itself is painted straight onto the screen, not through a picture of it.
// For widgets whose painted shape depends only on their size (opaque cards,
// bars and sheets, whatever they show inside).
//
//     widget->setGraphicsEffect(new ShadowEffect(6, QColor(0, 0, 0, 50), QPointF(0, 1), widget));
class ShadowEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    ShadowEffect(qreal blurRadius, const QColor &color, const QPointF &offset, QObject *parent = nullptr);

    qreal blurRadius() const { return m_blur; }
    QColor color() const { return m_color; }
    QPointF offset() const { return m_offset; }

    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    qreal m_blur;
    QColor m_color;
    QPointF m_offset;
    // The shadow made for a widget of m_madeFor (device pixels), drawn at
    // m_shadowAt from the widget's top-left corner.
    QImage m_shadow;
    QSize m_madeFor;
    QPoint m_shadowAt;
};
