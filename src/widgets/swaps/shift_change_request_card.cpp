/*
 * Builds the card in a single pass: the constructor copies the request, then stacks header,
 * divider and detail rows in one vertical layout, so the order of the addDetail calls is the order
 * on screen. Afterwards only setActions changes the card, so changed request data needs a new
 * card. title(), statusLabel() and detail() read the labels back and give the text as displayed;
 * detail() depends on the object names that addDetail sets.
 */
#include "widgets/swaps/shift_change_request_card.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using IconFont::Glyph;
using IconFont::Style;


// Material Symbols code points of the icons the card draws.

// The chip's icon, by the Material Symbols name the status table gives.
IconFont::Glyph chipIcon(const QString &name)
{
    if (name == QLatin1String("person_search"))
        return Glyphs::personSearch;
    if (name == QLatin1String("admin_panel_settings"))
        return Glyphs::adminPanelSettings;
    if (name == QLatin1String("check_circle"))
        return Glyphs::checkCircle;
    if (name == QLatin1String("cancel"))
        return Glyphs::cancel;
    return Glyphs::help;
}

// The text label goes back through the second parameter, which must not be null, because the
// constructor keeps it in m_chipText for statusLabel(). The chip has no parent until the caller's
// layout takes it.
QWidget *statusChip(const ShiftChangeStatusStyle &style, QLabel **text)
{
    auto *chip = new QFrame;
    chip->setObjectName(QStringLiteral("statusChip"));
    chip->setAttribute(Qt::WA_StyledBackground);
    chip->setStyleSheet(QStringLiteral("#statusChip { background-color: %1; border-radius: 8px; }")
                            .arg(style.light.name()));
    auto *row = Layouts::row(chip, {8, 4, 10, 4}, 4);
    auto *icon = new QLabel;
    icon->setPixmap(IconFont::pixmap(chipIcon(style.icon), style.dark, 16,
                                     chip->devicePixelRatioF()));
    row->addWidget(icon);
    *text = Theme::label(style.label, 12, QFont::DemiBold, style.dark);
    (*text)->setObjectName(QStringLiteral("statusChipText"));
    row->addWidget(*text);
    return chip;
}

QString timeOrBlank(const std::optional<QString> &time) { return time.value_or(QStringLiteral("--:--")); }

} // namespace

// With name "Ana", date "10/05", start "07:00" and no end this gives "Ana - 10/05 (07:00 às
// --:--)"; with neither time it stops at "Ana - 10/05".
QString ShiftChangeRequestCard::shiftText(const QString &name, const QString &date, const std::optional<QString> &start,
                                          const std::optional<QString> &end)
{
    QString text = name + QStringLiteral(" - ") + date;
    if (start || end)
        text += QStringLiteral(" (") + timeOrBlank(start) + QStringLiteral(" às ") + timeOrBlank(end) + QLatin1Char(')');
    return text;
}

ShiftChangeRequestCard::ShiftChangeRequestCard(const ShiftChangeRequest &request, const QString &title,
                                               ShiftChangeStatusTable table, QWidget *parent)
    : QFrame(parent), m_request(request), m_title(Theme::label(title, 16, QFont::DemiBold, Theme::textPrimary)),
      m_chipText(nullptr), m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("requestCard"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#requestCard { background-color: white; border-radius: 12px; }"));
    Theme::addShadow(this, 10, QColor(0, 0, 0, 30), QPointF(0, 2), 12);
    m_layout->setContentsMargins(16, 16, 16, 16);
    m_layout->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    m_title->setObjectName(QStringLiteral("cardTitle"));
    m_title->setWordWrap(true);
    header->addWidget(m_title, 1);
    // This call fills m_chipText, null until now, for statusLabel(). The title has the stretch and
    // wraps, while the chip keeps its own width at the top.
    header->addWidget(statusChip(shiftChangeStatusStyle(request.status, table), &m_chipText), 0, Qt::AlignTop);
    m_layout->addLayout(header);

    auto *divider = new QFrame;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background-color: #E0E0E0;"));
    m_layout->addWidget(divider);

    addDetail(QStringLiteral("De:"),
              shiftText(request.requesterUserName, request.originalDate, request.originalShiftStart,
                        request.originalShiftEnd),
              Glyphs::person, Theme::grey900);
    addDetail(QStringLiteral("Para:"),
              shiftText(request.swapUserName, request.newDate, request.newShiftStart, request.newShiftEnd), Glyphs::swapHoriz,
              Theme::grey900);
    addDetail(QStringLiteral("Motivo:"), request.reason, Glyphs::helpOutline, Theme::grey900);
    if (request.justification && !request.justification->isEmpty())
        addDetail(QStringLiteral("Justificativa da Recusa:"), *request.justification, Glyphs::gavel, Theme::red700);
    if (!request.observations.isEmpty())
        addDetail(QStringLiteral("Observações:"), request.observations, Glyphs::chatBubbleOutline, Theme::grey900);
    // The moment is converted to the machine's time zone first, which can move the date: 01:30 UTC
    // on 11 May is shown as 10/05 at 22:30 where the clock is three hours behind UTC.
    addDetail(QStringLiteral("Criada em:"),
              request.createdAt.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm")), Glyphs::calendarToday, Theme::grey900);
}

QString ShiftChangeRequestCard::title() const { return m_title->text(); }

QString ShiftChangeRequestCard::statusLabel() const { return m_chipText->text(); }

std::optional<QString> ShiftChangeRequestCard::detail(const QString &label) const
{
    // Only direct children are searched, which works because addDetail parents each row to the
    // card. A widget named detailRow has to hold both named labels, as addDetail gives it.
    for (QWidget *row : findChildren<QWidget *>(QStringLiteral("detailRow"), Qt::FindDirectChildrenOnly)) {
        // addDetail ends each label with a space, so it is trimmed before the comparison with,
        // say, "De:".
        if (row->findChild<QLabel *>(QStringLiteral("detailLabel"))->text().trimmed() == label)
            return row->findChild<QLabel *>(QStringLiteral("detailValue"))->text();
    }
    return std::nullopt;
}

// Null takes the actions away. The new row must not be the one already set, since that one is
// scheduled for deletion here.
void ShiftChangeRequestCard::setActions(QWidget *actions)
{
    if (m_actions) {
        m_layout->removeWidget(m_actions);
        // Leaving the layout does not end the card's ownership, so the old row is deleted as well;
        // deleteLater lets a click handler of one of its own buttons call setActions.
        m_actions->deleteLater();
    }
    m_actions = actions;
    if (!actions)
        return;
    m_layout->addSpacing(8);   // wider than the gap between the detail rows
    m_layout->addWidget(actions);
}

void ShiftChangeRequestCard::addDetail(const QString &label, const QString &value, const IconFont::Glyph &icon,
                                       const QColor &valueColor)
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("detailRow"));
    auto *line = Layouts::row(row, {0, 0, 0, 0}, 0);
    auto *glyph = new QLabel;
    glyph->setPixmap(IconFont::pixmap(icon, Theme::greyDark, 16, devicePixelRatioF()));
    // The icon box is about one text line high, so the centred icon sits level with the first line
    // of a wrapped value: a font height of 17 gives a box 19 high.
    glyph->setFixedSize(16, QFontMetrics(font()).height() + 2);
    glyph->setAlignment(Qt::AlignCenter);
    line->addWidget(glyph, 0, Qt::AlignTop);
    line->addSpacing(8);
    // The row's layout has no spacing, so this trailing space is the gap between label and value.
    auto *name = Theme::label(label + QLatin1Char(' '), 14, QFont::DemiBold, Theme::grey800);
    name->setObjectName(QStringLiteral("detailLabel"));
    line->addWidget(name, 0, Qt::AlignTop);
    auto *text = Theme::label(value, 14, QFont::Medium, valueColor);
    text->setObjectName(QStringLiteral("detailValue"));
    text->setWordWrap(true);
    // By default QLabel guesses the format, so a value that looks like rich text would lose its
    // tags on screen; here it is shown character for character.
    text->setTextFormat(Qt::PlainText);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // The label and the value both from the row's top, so they share the
    // first line whatever height the row takes (its icon keeps the height
    // it was given when the text was larger, across the 1400 px line).
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    line->addWidget(text, 1);
    m_layout->addWidget(row);
}
