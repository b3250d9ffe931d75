/*
 * Lays a red, rounded count over the top-right corner of a target widget. A new count is stored
 * first, then the badge is measured from its text and placed, and last shown or hidden. The
 * target's resizes come in through an event filter and go through the same placement, so no layout
 * is involved.
 */
#include "widgets/common/count_badge.h"
#include "widgets/theme/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>

namespace {
constexpr int kDiameter = 16;
constexpr int kFontPx = 10;
// In from the corner: the focus ring, which goes round the target (or along
// its edge where its parent leaves no room), passes clear of the badge.
constexpr int kInset = 4;
} // namespace

CountBadge *CountBadge::attach(QWidget *target) { return new CountBadge(target); }

CountBadge::CountBadge(QWidget *target) : QWidget(target)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    QFont f = font();
    f.setPixelSize(kFontPx);
    f.setBold(true);
    setFont(f);
    target->installEventFilter(this);
    hide();
}

QString CountBadge::text() const { return m_count > 0 ? QString::number(m_count) : QString(); }

void CountBadge::setCount(int count)
{
    // A new badge holds 0 and is hidden by the constructor, so setCount(0) on it has nothing to
    // do.
    if (count == m_count)
        return;
    m_count = count;
    place();
    setVisible(m_count > 0);
    update();
}

void CountBadge::setLabelOpacity(qreal opacity)
{
    opacity = qBound(0.0, opacity, 1.0);
    if (qAbs(opacity - m_labelOpacity) < 1e-6)
        return;
    m_labelOpacity = opacity;
    update();
}

QSize CountBadge::sizeHint() const
{
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    // Never narrower than high: a text 6 px wide gives max(16, 14) = 16, a circle; one 18 px wide
    // gives 26, a pill.
    return {qMax(kDiameter, textWidth + 8), kDiameter};
}

void CountBadge::place()
{
    const QWidget *target = parentWidget();
    const QSize size = sizeHint();
    setGeometry(target->width() - size.width() - kInset, kInset, size.width(), size.height());
    raise();
}

bool CountBadge::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void CountBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Theme::brandRed);
    // Half a pixel in on each side keeps the antialiased edge inside the widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    p.setPen(Qt::white);
    // Set only after the shape is drawn, so that the number alone fades.
    p.setOpacity(m_labelOpacity);
    p.drawText(rect(), Qt::AlignCenter, text());
}
