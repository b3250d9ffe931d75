/*
 * Builds a clickable row, a folding tile and a card frame. TapRow turns a left press and release
 * into one tapped() signal; ExpandTile uses such a row as its header and flips its open state on
 * that signal. The tile and the card hand out their inner layouts for callers to fill.
 */
#include "widgets/common/info_widgets.h"

#include "platform/glyphs.h"
#include "widgets/behaviour/tap_target.h"
#include "widgets/common/glyph_label.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <utility>

namespace InfoWidgets {

TapRow::TapRow(QWidget *parent) : QFrame(parent)
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    // The keys go through tap(), so they emit the same signal as a click without touching the
    // pressed state.
    TapTarget::attachKeys(this, [this] { tap(); }, 0);
}

void TapRow::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QFrame::mousePressEvent(event);
    // The base handler is not called here: it would ignore the press, which would then be offered
    // to the parent too.
    m_pressed = true;
    update();
}

void TapRow::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return QFrame::mouseReleaseEvent(event);
    m_pressed = false;
    update();
    // A release outside the row cancels the tap. The pressed state is cleared before the signal,
    // so slots find the row already released.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT tapped();
}

void TapRow::enterEvent(QEnterEvent *event)
{
    m_hovered = true;
    update();
    QFrame::enterEvent(event);
}

void TapRow::leaveEvent(QEvent *event)
{
    m_hovered = false;
    // Leaving drops the press, so a release after that does not tap.
    m_pressed = false;
    update();
    QFrame::leaveEvent(event);
}

void TapRow::paintEvent(QPaintEvent *event)
{
    if (m_hovered || m_pressed) {
        QPainter painter(this);
        // Pressed wins over hovered: black at alpha 24 of 255 rather than 10. The tint is painted
        // before the base class, so the frame is drawn over it.
        painter.fillRect(rect(), QColor(0, 0, 0, m_pressed ? 24 : 10));
    }
    QFrame::paintEvent(event);
}

// ---------------------------------------------------------------------------

ExpandTile::ExpandTile(QLabel *title, QWidget *trailing, bool expanded, QWidget *parent)
    : QWidget(parent), m_header(new TapRow), m_title(title), m_body(new QWidget), m_chevron(new QLabel),
      m_bodyLayout(new QVBoxLayout(m_body)), m_expanded(expanded)
{
    auto *layout = Layouts::column(this, {0, 0, 0, 0}, 0);

    m_header->setObjectName(QStringLiteral("tileHeader"));
    auto *row = Layouts::row(m_header, {8, 8, 4, 8}, 8);
    m_title->setWordWrap(true);
    row->addWidget(m_title, 1, Qt::AlignVCenter);
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignVCenter);
    row->addWidget(m_chevron, 0, Qt::AlignVCenter);
    connect(m_header, &TapRow::tapped, this, [this] { setExpanded(!m_expanded); });
    layout->addWidget(m_header);

    m_bodyLayout->setContentsMargins(8, 0, 8, 8);
    m_bodyLayout->setSpacing(4);
    layout->addWidget(m_body);
    // Set only after the layout has adopted the body, since showing a widget without a parent
    // would open it as a window of its own.
    m_body->setVisible(m_expanded);
    IconFont::setGlyph(m_chevron, m_expanded ? Glyphs::expandLess : Glyphs::expandMore, Theme::greyDark, 24);
}

void ExpandTile::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    if (expanded && m_fill)
        std::exchange(m_fill, nullptr)(m_bodyLayout);
    m_body->setVisible(expanded);
    IconFont::setGlyph(m_chevron, expanded ? Glyphs::expandLess : Glyphs::expandMore, Theme::greyDark, 24);
}

// On a closed tile the callback is kept until the first opening, so whatever it captures must live
// that long. A second call before then replaces the first callback.
void ExpandTile::fillWhenFirstOpened(std::function<void(QVBoxLayout *body)> fill)
{
    if (m_expanded)
        fill(m_bodyLayout);
    else
        m_fill = std::move(fill);
}

// ---------------------------------------------------------------------------

InfoCard::InfoCard(const QString &objectName, const QString &title, QWidget *parent)
    : QFrame(parent), m_title(Theme::label(title, 18, QFont::DemiBold, Theme::textPrimary)),
      m_actionSlot(new QWidget), m_content(new QVBoxLayout)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_StyledBackground);
    // The #name selector keeps the white background and the rounding off the card's children.
    setStyleSheet(QStringLiteral("#%1 { background: white; border-radius: 8px; }").arg(objectName));
    Theme::addShadow(this, 6, QColor(0, 0, 0, 50), QPointF(0, 1), 8);
    auto *column = Layouts::column(this, {16, 16, 16, 16}, 12);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_title->setWordWrap(true);
    header->addWidget(m_title, 1, Qt::AlignVCenter);
    // The slot holds the place right of the title, so an action can be swapped without touching
    // the header row.
    auto *slotLayout = new QHBoxLayout(m_actionSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    header->addWidget(m_actionSlot, 0, Qt::AlignVCenter);
    column->addLayout(header);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(0);
    column->addLayout(m_content);
}

QString InfoCard::title() const { return m_title->text(); }

void InfoCard::setHeaderAction(QWidget *action)
{
    // The card owns its action and deletes the old one at once; without this check, passing the
    // current action again would delete it and then add it.
    if (m_action == action)
        return;
    delete m_action;
    m_action = action;
    if (action)
        m_actionSlot->layout()->addWidget(action);
}

} // namespace InfoWidgets
