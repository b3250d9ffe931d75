/*
 * Paints a checkable button as a sliding switch straight from its current state: being checked
 * moves the thumb and picks the accent, being disabled overrides the colours. Clicks, keys and the
 * toggled signal come from QAbstractButton.
 */
#include "widgets/plans/switch_button.h"

#include "widgets/behaviour/focus_mark.h"
#include "widgets/theme/theme.h"

#include <QPainter>

SwitchButton::SwitchButton(QWidget *parent) : QAbstractButton(parent), m_accent(Theme::brandRed)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    FocusMark::setShape(this, FocusMark::round, QMargins(2, 2, 2, 2));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SwitchButton::setAccent(const QColor &accent)
{
    m_accent = accent;
    update();
}

void SwitchButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // At the hinted 46 by 28 this area is 42 by 24 from (2, 2), so the track is 13.2 high and the
    // thumb 24 across; the thumb's left edge goes from 2 when off to 44 - 24 = 20 when on.
    const QRectF area = QRectF(rect()).adjusted(2, 2, -2, -2);
    const qreal trackHeight = area.height() * 0.55;
    const QRectF track(area.left(), area.center().y() - trackHeight / 2, area.width(), trackHeight);
    const bool on = isChecked();
    QColor trackColor = on ? m_accent : Theme::grey;
    trackColor.setAlpha(on ? 128 : 110);
    QColor thumbColor = on ? m_accent : QColor(0xFA, 0xFA, 0xFA);
    if (!isEnabled()) {
        trackColor.setAlpha(50);
        thumbColor = Theme::grey300;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(trackColor);
    p.drawRoundedRect(track, trackHeight / 2, trackHeight / 2);
    const qreal diameter = area.height();
    // The keyboard focus is the theme's ring (FocusMark), not a halo here.
    const QRectF thumb(on ? area.right() - diameter : area.left(), area.top(), diameter, diameter);
    p.setPen(on ? Qt::NoPen : QPen(QColor(0, 0, 0, 40), 1));
    p.setBrush(thumbColor);
    p.drawEllipse(thumb.adjusted(1, 1, -1, -1));
}
