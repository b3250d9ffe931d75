/*
 * Draws the check box itself, so nothing of the platform style's own look shows. sizeHint and
 * paintEvent lay out the same row (lead, box, gap, text) from the same constants, so a change to
 * one needs the matching change in the other. Hover, checked and enabled are read afresh at each
 * paint.
 */
#include "widgets/common/brand_check_box.h"

#include "widgets/theme/theme.h"

#include <QPainter>
#include <QPainterPath>

namespace {
// Room before the box and after the text: the focus ring, just off the
// edge, stays clear of both.
constexpr int kLead = 3;
constexpr int kTrail = 6;
} // namespace

BrandCheckBox::BrandCheckBox(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    // Makes Qt repaint when the pointer enters or leaves, which the halo drawn from underMouse()
    // relies on.
    setAttribute(Qt::WA_Hover);
}

QSize BrandCheckBox::sizeHint() const
{
    const QFontMetrics fm(font());
    // A text 60 pixels wide asks for 3 + 18 + 10 + 60 + 6 = 97, and the height is never under 30.
    return {kLead + kBox + kGap + fm.horizontalAdvance(text()) + kTrail, std::max(kBox + 12, fm.height() + 8)};
}

void BrandCheckBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(kLead, (height() - kBox) / 2.0, kBox, kBox);
    if (underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(227, 6, 19, 24));
        p.drawEllipse(box.center(), kBox * 0.95, kBox * 0.95);
    }
    // A partially checked box takes the unchecked branch.
    const bool checked = checkState() == Qt::Checked;
    QColor accent = isEnabled() ? Theme::brandRed : QColor(0, 0, 0, 97);
    if (checked) {
        QPainterPath path;
        path.addRoundedRect(box, 3, 3);
        p.fillPath(path, accent);
        QPen tick(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        p.setPen(tick);
        p.setBrush(Qt::NoBrush);
        const QPointF a(box.left() + 4, box.center().y() + 0.5);
        const QPointF b(box.left() + 7.5, box.bottom() - 4.5);
        const QPointF c(box.right() - 3.5, box.top() + 5);
        p.drawPolyline(QList<QPointF>{a, b, c});
    } else {
        p.setPen(QPen(isEnabled() ? Theme::greyDark : QColor(0, 0, 0, 97), 2));
        p.setBrush(Qt::NoBrush);
        // The 2-pixel pen straddles its path, so an inset of 1 keeps the outline's outer edge on
        // the box.
        p.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    p.setFont(font());
    p.drawText(QRectF(box.right() + kGap, 0, width() - box.right() - kGap, height()), Qt::AlignVCenter | Qt::AlignLeft,
               text());
}
