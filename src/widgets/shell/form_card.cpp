/*
 * Draws a rounded panel and, around it, a shadow that belongs to the same widget, so the widget is
 * larger than the card one sees. The layout margins set in the constructor and cardRect() build on
 * the same shadow margin and drop, and must change together or the content loses its even padding.
 * The height follows the content at the current width: a change of width makes the parent layout
 * ask minimumSizeHint() again.
 */
#include "widgets/shell/form_card.h"

#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace {
constexpr int kCardWidth = 400;
constexpr int kPadding = 32;
constexpr int kShadowMargin = 18;
constexpr int kShadowDrop = 6;   // the light comes from above
} // namespace

FormCard::FormCard(QWidget *parent, int radius, bool shadow, QColor background)
    : QFrame(parent), m_layout(new QVBoxLayout(this)), m_radius(radius), m_shadow(shadow ? kShadowMargin : 0),
      m_background(background)
{
    setObjectName(QStringLiteral("formCard"));
    setMaximumWidth(kCardWidth + 2 * m_shadow);
    setMinimumWidth(280);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    const int drop = m_shadow ? kShadowDrop : 0;
    m_layout->setContentsMargins(kPadding + m_shadow, kPadding + m_shadow - drop, kPadding + m_shadow,
                                 kPadding + m_shadow + drop);
    m_layout->setSpacing(16);
}

QRect FormCard::cardRect() const
{
    // With a shadow the card gives up 18 pixels at each side, 12 at the top and 24 at the bottom;
    // the layout margins of 50, 44 and 56 then leave 32 inside the card all round.
    const int drop = m_shadow ? kShadowDrop : 0;
    return rect().adjusted(m_shadow, m_shadow - drop, -m_shadow, -m_shadow - drop);
}

QSize FormCard::sizeHint() const { return {kCardWidth + 2 * m_shadow, QFrame::sizeHint().height()}; }

QSize FormCard::minimumSizeHint() const
{
    QSize size = QFrame::minimumSizeHint();
    if (m_layout->hasHeightForWidth())
        size.setHeight(std::max(size.height(), m_layout->totalHeightForWidth(width())));
    return size;
}

void FormCard::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    // Wrapped texts need another height at another width.
    if (event->size().width() != event->oldSize().width() && m_layout->hasHeightForWidth())
        updateGeometry();
}

void FormCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF card = cardRect();
    QPainterPath shape;
    shape.addRoundedRect(card, m_radius, m_radius);

    if (m_shadow > 0) {
        // Layers that grow and fade out approximate a blurred shadow; the
        // card's own shape is left out so the card shows its colour only.
        QPainterPath outside;
        outside.addRect(QRectF(rect()));
        p.save();
        p.setClipPath(outside.subtracted(shape));
        p.setPen(Qt::NoPen);
        const int layers = m_shadow;
        for (int i = layers; i >= 1; --i) {
            // Alpha grows inwards: at i = 18 fade is 1/19 and alpha 0, at i = 1 fade is 18/19 and
            // alpha 6, and overlapping layers add up.
            const qreal fade = 1.0 - qreal(i) / (layers + 1);
            p.setBrush(QColor(0, 0, 0, int(7 * fade * fade)));
            const QRectF grown = card.translated(0, kShadowDrop * 0.6).adjusted(-i, -i, i, i);
            p.drawRoundedRect(grown, m_radius + i, m_radius + i);
        }
        p.restore();
    }
    p.fillPath(shape, m_background);
}
