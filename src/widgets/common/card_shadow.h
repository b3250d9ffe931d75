#pragma once

#include <QColor>
#include <QPointF>

class QWidget;

// The soft shadow of Theme::addShadow, painted by the card's parent around
// the card instead of through a graphics effect. The effect copies the whole
// card off screen on every repaint, which costs in proportion to the card's
// height; this paints only the shadow, from a small nine-part picture made
// once with ShadowEffect's blur, so a card as tall as a long list stays
// cheap.
//
//     CardShadow::attach(card, 10, QColor(0, 0, 0, 25), 12);
namespace CardShadow {

void attach(QWidget *card, qreal blur, const QColor &color, int radius, QPointF offset = {0, 2});

} // namespace CardShadow
