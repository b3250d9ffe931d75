/*
 * Widgets for the schedule views that mostly paint themselves: a selectable chip, labels that work
 * out their own height, a card, a folding panel and table cells. Setters for state return early
 * when nothing changes and otherwise update what is shown. The clamped label uses one
 * line-breaking routine for both measuring and painting, so its height fits what it draws.
 * ShiftCell paints its highlight on top of what TableCell has painted.
 */
#include "widgets/schedule/schedule_widgets.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/glyph_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QEasingCurve>
#include <QEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace EscalaWidgets {

namespace {


} // namespace

// ---------------------------------------------------------------------------

ChoiceChip::ChoiceChip(const QString &text, const QColor &accent, QWidget *parent)
    : QAbstractButton(parent), m_accent(accent)
{
    setText(text);
    setCursor(Qt::PointingHandCursor);
    // The chip can be reached with the Tab key, but a mouse click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(text);
    Theme::setTextStyle(this, 13, QFont::Medium);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Only stores the state and repaints; no signal is sent from here.
void ChoiceChip::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

QSize ChoiceChip::sizeHint() const
{
    const QFontMetrics fm(font());
    // Leaves 14 px on each side of the text. The height is at least 32: a font height of 16 gives
    // max(32, 30) = 32, one of 20 gives 34.
    return {fm.horizontalAdvance(text()) + 28, qMax(32, fm.height() + 14)};
}

void ChoiceChip::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ChoiceChip::leaveEvent(QEvent *event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void ChoiceChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1 px pen is centred on the path, so the half-pixel inset puts the outline on whole pixels
    // and keeps it inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_selected ? m_accent : QColor(0xF3, 0xF3, 0xF3);
    // Darkens whichever fill was chosen, so both the selected and the plain chip react to the
    // pointer; the border keeps its colour.
    if (m_hovered)
        fill = fill.darker(106);
    p.setPen(m_selected ? QPen(m_accent, 1) : QPen(QColor(0xD6, 0xD6, 0xD6), 1));
    p.setBrush(fill);
    // The keyboard focus is the theme's ring (FocusMark).
    p.drawRoundedRect(box, 8, 8);
    p.setPen(m_selected ? QColor(Qt::white) : Theme::darkGrey);
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ---------------------------------------------------------------------------

ClampedLabel::ClampedLabel(const QString &text, int maxLines, QWidget *parent)
    : QLabel(text, parent), m_maxLines(qMax(1, maxLines))
{
    // lines() does the breaking, so QLabel's own wrapping stays off. The limit was raised to at
    // least 1 above because lines() compares against m_maxLines - 1, which a limit of 0 would
    // never match.
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Wraps the text into at most m_maxLines - 1 ordinary lines and puts all that remains into one
// last line, elided if too long. With a limit of 1 the whole text goes straight to that last line.
QStringList ClampedLabel::lines(int width) const
{
    const QString content = text();
    if (width <= 0 || content.isEmpty())
        return {content};
    QTextLayout layout(content, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList out;
    int lastStart = 0;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // The last permitted line is not taken as wrapped; only its start is noted, so that the
        // elision sees the whole rest of the text. With a limit of 2 this stops at the second
        // line.
        if (out.size() == m_maxLines - 1) {
            lastStart = line.textStart();
            break;
        }
        out.append(content.mid(line.textStart(), line.textLength()).trimmed());
        lastStart = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // The second test matters when the text ends early: 20 characters that fill one line under a
    // limit of 2 leave lastStart at 20, so no empty second line is added.
    if (out.size() == m_maxLines - 1 && lastStart < content.size()) {
        const QFontMetrics fm(font());
        out.append(fm.elidedText(content.mid(lastStart).trimmed(), Qt::ElideRight, width));
    }
    if (out.isEmpty())
        out.append(QString());
    return out;
}

// Uses the same lines() as paintEvent, on the width without margins. Two lines with a spacing of
// 18 and margins of 4 above and below give 36 + 8 = 44.
int ClampedLabel::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const int lineCount = int(lines(width - m.left() - m.right()).size());
    return QFontMetrics(font()).lineSpacing() * lineCount + m.top() + m.bottom();
}

QSize ClampedLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    // The full text on one line plus 2 px to spare, so at its preferred width the label needs no
    // elision.
    const int width = QFontMetrics(font()).horizontalAdvance(text()) + 2 + m.left() + m.right();
    return {width, heightForWidth(width)};
}

QSize ClampedLabel::minimumSizeHint() const
{
    const QMargins m = contentsMargins();
    // Lets a layout squeeze the label to almost nothing in width; lines() then elides the text to
    // fit.
    return {m.left() + m.right() + 8, QFontMetrics(font()).lineSpacing() + m.top() + m.bottom()};
}

void ClampedLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(QPalette::WindowText));
    const QRect area = contentsRect();
    const QStringList shown = lines(area.width());
    const int spacing = QFontMetrics(font()).lineSpacing();
    const int total = spacing * int(shown.size());
    int y = area.top();
    // With an area 60 px high and two lines of 18, the block is 36 high and starts 12 px down.
    // Without either flag it stays at the top.
    if (alignment() & Qt::AlignVCenter)
        y += (area.height() - total) / 2;
    else if (alignment() & Qt::AlignBottom)
        y += area.height() - total;
    const Qt::Alignment horizontal = alignment() & Qt::AlignHorizontal_Mask;
    for (const QString &line : shown) {
        p.drawText(QRect(area.left(), y, area.width(), spacing), int(horizontal | Qt::AlignVCenter), line);
        y += spacing;
    }
}

// ---------------------------------------------------------------------------

LineLabel::LineLabel(const QString &text, QWidget *parent) : PlainLabel(text, parent) { setWordWrap(true); }

QSize LineLabel::sizeHint() const
{
    const QMargins m = contentsMargins();
    // A wrapping QLabel would suggest a narrower, taller shape; this asks for the width of the
    // text on one line and wraps only when given less.
    const int width = QFontMetrics(font()).horizontalAdvance(text()) + 2 + m.left() + m.right();
    return {width, heightForWidth(width)};
}

// ---------------------------------------------------------------------------

CardFrame::CardFrame(QWidget *parent, int radius) : QFrame(parent), m_radius(radius)
{
    // paintEvent draws the card itself, so no style sheet background is wanted.
    setAttribute(Qt::WA_StyledBackground, false);
}

void CardFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xE3, 0xE3, 0xE3), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
}

// ---------------------------------------------------------------------------

ExpandPanel::ExpandPanel(QWidget *leading, QLabel *title, QWidget *parent)
    : QWidget(parent), m_header(new QWidget), m_body(new QWidget), m_chevron(new QLabel),
      m_bodyLayout(new QVBoxLayout(m_body))
{
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);

    auto *headerLayout = Layouts::row(m_header, {16, 12, 16, 12}, 12);
    // `leading` may be null; the title then starts at the left margin.
    if (leading)
        headerLayout->addWidget(leading, 0, Qt::AlignVCenter);
    title->setWordWrap(true);
    headerLayout->addWidget(title, 1, Qt::AlignVCenter);
    headerLayout->addWidget(m_chevron, 0, Qt::AlignVCenter);
    // The header folds and unfolds the body, by a click, Enter or space.
    TapTarget::attach(m_header, [this] { setExpanded(!m_expanded); });
    layout->addWidget(m_header);

    m_bodyLayout->setContentsMargins(16, 0, 16, 16);
    m_bodyLayout->setSpacing(8);
    layout->addWidget(m_body);
    // The body is not hidden here, so the panel starts unfolded and gets the matching chevron.
    IconFont::setGlyph(m_chevron, Glyphs::expandLess, Theme::greyDark, 24);
}

void ExpandPanel::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    // The body is hidden, not destroyed, so its widgets keep their state while the panel is
    // folded.
    m_body->setVisible(expanded);
    IconFont::setGlyph(m_chevron, expanded ? Glyphs::expandLess : Glyphs::expandMore, Theme::greyDark, 24);
}

// ---------------------------------------------------------------------------

TableCell::TableCell(const QColor &background, QWidget *parent)
    : QWidget(parent), m_background(background), m_layout(new QVBoxLayout)
{
    // The content keeps its natural height in the middle of a taller row.
    auto *outer = Layouts::column(this, {8, 10, 8, 10}, 0);
    outer->addStretch(1);
    outer->addLayout(m_layout);
    outer->addStretch(1);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(2);
    // Every column gets the same width whatever its content.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A fresh QSizePolicy starts without this flag; with it, layouts ask for the height at the
    // actual column width, as wrapped text in the cell needs.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void TableCell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
    p.fillRect(QRect(0, height() - 1, width(), 1), Theme::grey300);
}

// ---------------------------------------------------------------------------

ShiftCell::ShiftCell(int day, QString slot, const QColor &background, const QColor &accent, QWidget *parent)
    : TableCell(background, parent), m_day(day), m_slot(std::move(slot)), m_accent(accent),
      m_fade(new QVariantAnimation(this))
{
    m_fade->setDuration(fadeMs);
    m_fade->setEasingCurve(QEasingCurve::InOutCubic);
    // m_highlight runs from 0, no mark, to 1, full mark; each step of the fade stores it and
    // repaints.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_highlight = value.toReal();
        update();
    });
}

void ShiftCell::setCurrent(bool current, bool animate)
{
    if (current == m_current)
        return;
    m_current = current;
    // Stops a fade still under way, which would otherwise go on overwriting m_highlight after an
    // immediate change.
    m_fade->stop();
    const qreal target = current ? 1.0 : 0.0;
    if (!animate) {
        m_highlight = target;
        update();
        return;
    }
    // Starts from the present value, not from 0 or 1, so a change of mind halfway does not jump: a
    // fade-in stopped at 0.4 fades out from 0.4.
    m_fade->setStartValue(m_highlight);
    m_fade->setEndValue(target);
    m_fade->start();
}

// The base class paints first, because its background would cover the wash and the bar.
void ShiftCell::paintEvent(QPaintEvent *event)
{
    TableCell::paintEvent(event);
    if (m_highlight <= 0)
        return;
    QPainter p(this);
    QColor wash = m_accent;
    // The wash stays faint enough to read the content through it: at a highlight of 0.5 its
    // opacity is 0.04, while the 3 px bar is at 0.5.
    wash.setAlphaF(0.08 * m_highlight);
    p.fillRect(rect(), wash);
    QColor bar = m_accent;
    bar.setAlphaF(m_highlight);
    p.fillRect(QRect(0, 0, 3, height()), bar);
}

} // namespace EscalaWidgets
