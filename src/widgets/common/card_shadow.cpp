/*
 * Paints a card's shadow on the parent's surface, underneath the card. attach makes a Painter,
 * whose constructor renders and blurs one small tile; its event filter then draws that tile at
 * each paint of the parent, placed by the card's geometry at that moment. The blur therefore runs
 * once, and a card that moves needs no new tile.
 */
#include "widgets/common/card_shadow.h"

#include "widgets/theme/shadow_effect.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWidget>
#include <qdrawutil.h>

#include <cmath>

namespace CardShadow {

namespace {

class Painter : public QObject {
public:
    // The card must already have its parent, which owns this object and is used here unchecked.
    Painter(QWidget *card, qreal blur, const QColor &color, int radius, QPointF offset)
        : QObject(card->parentWidget()), m_card(card), m_radius(radius)
    {
        // Room for the blur and the offset on every side: blur 10 and offset (0, 2) give 10 + 2 +
        // 2 = 14.
        m_margin = int(std::ceil(blur)) + int(std::ceil(std::max(std::abs(offset.x()), std::abs(offset.y())))) + 2;
        const int inner = 2 * radius + 2;
        const int size = inner + 2 * m_margin;
        // The card's shape moved by the offset, blurred as every card shadow
        // is (ShadowEffect's filter), then filled with the colour.
        QImage tile(size, size, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        {
            // The braces end this painter before the tile is blurred and painted again; an image
            // takes one active painter at a time.
            QPainter p(&tile);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(m_margin + offset.x(), m_margin + offset.y(), inner, inner), radius, radius);
            p.fillPath(path, Qt::white);
        }
        blurAlpha(tile, blur);
        {
            QPainter p(&tile);
            // SourceIn keeps the tile's alpha as a weight for the colour, so none of the white
            // remains.
            p.setCompositionMode(QPainter::CompositionMode_SourceIn);
            p.fillRect(tile.rect(), color);
        }
        m_tile = QPixmap::fromImage(tile);
        card->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A filter runs before the parent's own paintEvent, so what that draws lies over the
        // shadow. A card deleted, hidden or moved to another parent gets none.
        if (event->type() == QEvent::Paint && m_card && m_card->isVisible() && watched == m_card->parentWidget()) {
            QPainter p(m_card->parentWidget());
            const int edge = m_margin + m_radius + 1;
            qDrawBorderPixmap(&p, m_card->geometry().adjusted(-m_margin, -m_margin, m_margin, m_margin),
                              QMargins(edge, edge, edge, edge), m_tile);
        }
        return false;
    }

private:
    QPointer<QWidget> m_card;
    int m_radius;
    int m_margin = 0;
    QPixmap m_tile;
};

} // namespace

void attach(QWidget *card, qreal blur, const QColor &color, int radius, QPointF offset)
{
    new Painter(card, blur, color, radius, offset);
}

} // namespace CardShadow
