#pragma once

#include <QColor>
#include <QMargins>
#include <QPointF>

class QImage;
class QWidget;

// Softens the alpha of `image` (made ARGB32 premultiplied) by `radius`
// pixels in place, leaving black of that alpha: what a shadow's colour is
// then filled into. A filter run forwards and backwards over each row and
// each column, so its cost grows with the pixels, not with the radius.
void blurAlpha(QImage &image, qreal radius);

// The soft shadow under a card, bar or round button: the card's rounded
// shape moved by `offset`, blurred by `blur` and filled with `color`.
//
// It is drawn by a sibling widget stacked right under the card and as large
// as the card plus the shadow's reach, which follows the card's geometry,
// visibility, stacking and parent. It paints only the rim outside the card,
// from a nine-part picture blurred once per look and shared by every card of
// that look. No graphics effect is involved: the card paints itself straight
// onto the screen, so partial repaints while scrolling, resizing and cards
// inside cards draw as any widget does.
//
//     CardShadow::attach(card, 6, QColor(0, 0, 0, 50), 12, QPointF(0, 1));
//
// Attaching again replaces the look (a dialog whose corners change).
namespace CardShadow {

void attach(QWidget *card, qreal blur, const QColor &color, int radius, QPointF offset = {0, 2});
// For a widget that paints its card `inset` inside its own rectangle.
void attach(QWidget *card, qreal blur, const QColor &color, int radius, QPointF offset, QMargins inset);
// The widget that draws `card`'s shadow, or null (none attached, or the card
// has no parent to draw it in yet).
QWidget *of(const QWidget *card);

} // namespace CardShadow
