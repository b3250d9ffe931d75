#include "widgets/common/card_shadow.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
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
    Painter(QWidget *card, qreal blur, const QColor &color, int radius, QPointF offset)
        : QObject(card->parentWidget()), m_card(card), m_radius(radius)
    {
        m_margin = int(std::ceil(blur)) + int(std::ceil(std::max(std::abs(offset.x()), std::abs(offset.y())))) + 2;
        const int inner = 2 * radius + 2;
        const int size = inner + 2 * m_margin;
        QImage shape(inner, inner, QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        {
            QPainter p(&shape);
            p.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(QRectF(0, 0, inner, inner), radius, radius);
            p.fillPath(path, Qt::white);
        }
        QGraphicsScene scene;
        auto *item = scene.addPixmap(QPixmap::fromImage(shape));
        auto *effect = new QGraphicsDropShadowEffect;
        effect->setBlurRadius(blur);
        effect->setColor(color);
        effect->setOffset(offset);
        item->setGraphicsEffect(effect);
        QImage tile(size, size, QImage::Format_ARGB32_Premultiplied);
        tile.fill(Qt::transparent);
        {
            QPainter p(&tile);
            scene.render(&p, QRectF(0, 0, size, size), QRectF(-m_margin, -m_margin, size, size));
        }
        m_tile = QPixmap::fromImage(tile);
        card->parentWidget()->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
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
