/*
 * Provides the list model and the painting delegate behind the doctor cards, which are drawn
 * straight onto the view instead of being widgets. The model holds the doctors, an optional limit
 * on how many are shown and an optional progress row at the end; the delegate reads them through
 * the model's roles. One delegate serves two forms, an upright card and a wide row. Painting,
 * clicks and tooltips all derive their rectangles from the same functions, so a change of layout
 * belongs there and not in the paint code. A click on the menu button leaves the delegate as a
 * signal.
 */
#include "widgets/doctors/medico_cards.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/behaviour/row_choice.h"
#include "widgets/common/column_share.h"
#include "widgets/doctors/doctor_directory_section.h"
#include "widgets/theme/text_lines.h"
#include "widgets/theme/theme.h"

#include <QAbstractItemView>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>
#include <QHelpEvent>

namespace MedicoCards {

namespace {

using IconFont::Glyph;
using IconFont::Style;
using Theme::font;

QColor withAlpha(QColor color, qreal opacity)
{
    color.setAlphaF(float(opacity));
    return color;
}

// A raised card (elevation 2) with corners of 12.
void paintCard(QPainter *p, const QRect &card)
{
    // The shadow is two translucent shapes under the white one: the first shows 1 px at the sides
    // and 3 px below, the second 1.5 px below. White has to come last to cover the part they
    // share.
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0, 0, 0, 14));
    p->drawRoundedRect(QRectF(card).adjusted(-1, 0, 1, 3), 13, 13);
    p->setBrush(QColor(0, 0, 0, 20));
    p->drawRoundedRect(QRectF(card).adjusted(0, 0, 0, 1.5), 12, 12);
    p->setBrush(Qt::white);
    p->drawRoundedRect(QRectF(card), 12, 12);
}

void paintAvatar(QPainter *p, QPoint centre, int radius, const QString &initials, const QColor &color, qreal px)
{
    p->setPen(Qt::NoPen);
    p->setBrush(withAlpha(color, 0.2));
    p->drawEllipse(centre, radius, radius);
    p->setPen(color);
    // Long initials shrink until they fit inside the circle.
    QFont f = font(px, QFont::Bold);
    // The limit is 1.7 times the radius: 68 px for the column's radius of 40, 51 px for the row's
    // 30. The size drops in steps of 2 and the loop ends at 10, where initials that are still too
    // wide are drawn anyway.
    while (f.pixelSize() > 10 && QFontMetrics(f).horizontalAdvance(initials) > radius * 1.7)
        f.setPixelSize(f.pixelSize() - 2);
    p->setFont(f);
    p->drawText(QRect(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), Qt::AlignCenter, initials);
}

// The specialty chip, centred on `centreX` or starting at `left`; gives its rect.
QRect paintChip(QPainter *p, const QString &text, const QColor &color, int top, int maxWidth, int centreX, int left,
                bool compact)
{
    const QFont f = font(compact ? 12 : 13, QFont::Medium);
    const QFontMetrics metrics(f);
    const int padX = compact ? 8 : 12;
    const int height = metrics.height() + (compact ? 6 : 10);
    // The text is cut before the chip is measured, so the chip hugs what is shown and a short
    // specialty gets a short chip.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, maxWidth - 2 * padX);
    const int width = metrics.horizontalAdvance(shown) + 2 * padX;
    // A `left` of 0 or more wins over `centreX`; -1 asks for centring. With `centreX` 170 and a
    // width of 100 the chip starts at 120.
    const int x = left >= 0 ? left : centreX - width / 2;
    const QRect chip(x, top, width, height);
    p->setPen(Qt::NoPen);
    p->setBrush(withAlpha(color, 0.1));
    p->drawRoundedRect(QRectF(chip), height / 2.0, height / 2.0);
    p->setPen(color);
    p->setFont(f);
    p->drawText(chip, Qt::AlignCenter, shown);
    return chip;
}

constexpr int kDetailIcon = 14;
constexpr int kDetailGap = 6;
constexpr int kDetailLine = 20;
// Used both to wrap the name and to find its narrowest width; the two must agree, or the width
// reserved would not fit the lines drawn.
constexpr int kNameLines = 2;

QFont cardDetailFont() { return font(13, QFont::Normal); }
QFont cardNameFont() { return font(18, QFont::Bold); }

// The width a text wants in `font`, rounded up: a rect of the rounded
// width would cut a text whose advance has a fraction.
int roundedWidth(const QString &text, const QFont &font)
{
    return int(std::ceil(QFontMetricsF(font).horizontalAdvance(text)));
}

// The width a detail row wants: its icon and its whole label.
int detailWidth(const QString &text) { return kDetailIcon + kDetailGap + roundedWidth(text, cardDetailFont()); }

// A small grey icon (14) and a grey label (13) in `rect`, aligned as asked;
// a label longer than the rect ends in "…".
void paintDetail(QPainter *p, const QRect &rect, const Glyph &glyph, const QString &text, Qt::Alignment align)
{
    const QFont f = cardDetailFont();
    const QFontMetrics metrics(f);
    const int iconSize = kDetailIcon;
    // Icon and gap take 20 px, so a rect 120 px wide leaves 100 for the label.
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width() - iconSize - kDetailGap);
    const int width = iconSize + 6 + metrics.horizontalAdvance(shown);
    // QRect's `right()` is the last pixel inside, hence the 1: in a rect from 0 to 99, content 60
    // px wide starts at 40 and ends at 99.
    const int x = (align & Qt::AlignRight) ? rect.right() - width + 1 : rect.left();
    const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = IconFont::pixmap(glyph, Theme::greyDark, iconSize, dpr);
    p->drawPixmap(QPoint(x, rect.center().y() - iconSize / 2), icon);
    p->setPen(Theme::greyDark);
    p->setFont(f);
    p->drawText(QRect(x + iconSize + 6, rect.top(), width - iconSize - 6, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, shown);
}

// The name's lines: two at most, wrapped between words, the second cut
// with "…" when the name needs more.
struct NameLines {
    QStringList lines;
    // Set when the name did not fit its lines; `toolTipAt` relies on it to offer the full name.
    bool cut = false;
    int height() const { return int(lines.size()) * QFontMetrics(cardNameFont()).height(); }
};

NameLines nameLines(const QString &name, int width)
{
    NameLines out;
    out.lines = TextLines::lines(name, cardNameFont(), width, kNameLines, &out.cut);
    return out;
}

// Each line gets a rect of its own, so centring works line by line. The line height must stay the
// one used by `NameLines::height()`, which reserved the space.
void paintName(QPainter *p, const QRect &rect, const NameLines &name, Qt::Alignment align)
{
    const int lineHeight = QFontMetrics(cardNameFont()).height();
    p->setPen(Theme::darkGrey);
    p->setFont(cardNameFont());
    for (qsizetype i = 0; i < name.lines.size(); ++i)
        p->drawText(QRect(rect.left(), rect.top() + int(i) * lineHeight, rect.width(), lineHeight),
                    align | Qt::AlignVCenter, name.lines.at(i));
}

} // namespace

// Where the parts of a card lie, for painting it and for its tooltips.
struct CardDelegate::Parts {
    QRect nameRect;
    NameLines name;
    QRect crmRect;
    QRect unitRect;
    // The chip has no rect here because its width depends on the specialty's text; `paintChip`
    // works that out from this top and the greatest width allowed.
    int chipTop = 0;
    int chipWidth = 0;
};

// Works from the card's rect and the doctor alone, without a painter, so a tooltip can find the
// same places that were painted. In the column form the name and chip are laid out from the top
// and the two details from the bottom.
CardDelegate::Parts CardDelegate::partsOf(const QRect &card, const Medico &medico) const
{
    Parts parts;
    const QString crm = MedicosSectionRefactored::crmLine(medico);
    const QString unit = QStringLiteral("Unidade: ") + medico.unit;
    if (m_form == Form::Column) {
        const int width = card.width() - 32;
        parts.name = nameLines(medico.formattedName(), width);
        // The name starts 116 px below the card's top: 24 of padding, 80 for the avatar and a gap
        // of 12. `paintColumn` places the avatar by the same numbers, so they have to change
        // together.
        parts.nameRect = QRect(card.left() + 16, card.top() + 24 + 80 + 12, width, parts.name.height());
        parts.chipTop = parts.nameRect.bottom() + 1 + 8;
        parts.chipWidth = width;
        // Anchored to the bottom edge, so the details line up from card to card whether the name
        // takes one line or two.
        parts.unitRect = QRect(card.left() + 20, card.bottom() - 16 - kDetailLine, card.width() - 40, kDetailLine);
        parts.crmRect = parts.unitRect.translated(0, -kDetailLine - 4);
        return parts;
    }
    // The row: the name (above the chip) and the two detail rows share the
    // width between the avatar and the button by what they hold. The
    // details keep their whole width while the name can wrap to two lines
    // to make room; the name takes whatever is left over.
    const int textLeft = card.left() + 16 + 60 + 16;
    // The menu button starts 44 px before the card's right edge, so the details end 8 px short of
    // it.
    const int trailing = card.right() - 52;
    const int gap = 16;
    // A very narrow card would give a negative width; it counts as no room at all.
    const int available = std::max(0, trailing - textLeft - gap);
    const QString name = medico.formattedName();
    const int nameWant = roundedWidth(name, cardNameFont());
    const int nameLeast = TextLines::narrowestFor(name, cardNameFont(), kNameLines);
    const int detailsWant = std::max(detailWidth(crm), detailWidth(unit));
    QList<int> widths = ColumnShare::widths({nameWant, detailsWant}, {nameLeast, detailsWant}, available, 0);
    if (widths.at(0) + widths.at(1) > available) {
        // Not even so: the details give way too, down to a short label.
        const int detailsLeast = std::min(detailsWant, detailWidth(QStringLiteral("Unidade: ")) + 40);
        // With 300 available, a least name width of 120 and a least detail width of 120, the
        // details get 180 and the name 120. With 200 available the details stay at 120 and the
        // name drops to 80, so in the end it is the name that gives way.
        widths[1] = std::max(detailsLeast, available - nameLeast);
        // The name keeps a width of at least 1, even when the details take all there is.
        widths[0] = std::max(1, available - widths.at(1));
    }
    parts.name = nameLines(name, widths.at(0));
    // Repeats the compact chip's height from `paintChip` (font 12, plus 6). If the two differ,
    // name and chip no longer sit centred as one block.
    const int chipHeight = QFontMetrics(font(12, QFont::Medium)).height() + 6;
    const int block = parts.name.height() + 4 + chipHeight;
    parts.nameRect = QRect(textLeft, card.center().y() - block / 2, widths.at(0), parts.name.height());
    parts.chipTop = parts.nameRect.bottom() + 1 + 4;
    parts.chipWidth = widths.at(0);
    // The two details lie around the card's middle: this one starts 22 px above it, and the unit,
    // moved down by 24, starts 2 px below it.
    parts.crmRect = QRect(trailing - widths.at(1), card.center().y() - kDetailLine - 2, widths.at(1), kDetailLine);
    parts.unitRect = parts.crmRect.translated(0, kDetailLine + 4);
    return parts;
}

// List, limit and progress row change together inside one reset, so a view never sees the new
// doctors with the old row count. A reset also invalidates the indexes and the selection a view
// held.
void CardModel::setDoctors(const QList<Medico> &doctors, std::optional<int> limit, bool progressRow)
{
    beginResetModel();
    m_doctors = doctors;
    m_limit = limit;
    m_progress = progressRow;
    endResetModel();
}

// The limit is only an upper bound: with a limit of 8, five doctors give 5 rows and twenty give 8.
// Without a limit all are shown.
int CardModel::doctorRows() const
{
    const int all = int(m_doctors.size());
    return m_limit ? std::min(*m_limit, all) : all;
}

int CardModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a valid parent has no rows. Eight doctors shown with the progress row
    // make 9.
    return parent.isValid() ? 0 : doctorRows() + (m_progress ? 1 : 0);
}

QVariant CardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // Decided before the list is read: with a limit of 8, row 8 is the progress row even if the
    // list holds a ninth doctor. That row answers `ProgressRole` only and is empty for the other
    // roles.
    const bool progress = index.row() >= doctorRows();
    if (role == ProgressRole)
        return progress;
    if (progress)
        return {};
    const Medico &medico = m_doctors.at(index.row());
    if (role == MedicoRole)
        return QVariant::fromValue(medico);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return medico.formattedName();
    return {};
}

// The right to edit is a function, asked at each paint and click, so a change of user needs no new
// delegate. An empty function means no menu.
CardDelegate::CardDelegate(Form form, std::function<bool()> canEdit, QObject *parent)
    : QStyledItemDelegate(parent), m_form(form), m_canEdit(std::move(canEdit))
{
}

QSize CardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &index) const
{
    // A list row asks for no width: the list stretches its rows across its
    // viewport. The width the view offers here is its own, frame and
    // scroll bar included; rows that wide were drawn cut to the viewport
    // while clicks were placed on the whole width, so the menu button
    // drawn at the end of a row was not where it was looked for.
    if (index.data(ProgressRole).toBool())
        return {m_form == Form::Column ? 80 : 1, m_form == Form::Column ? columnCardHeight : 56};
    if (m_form == Form::Column)
        return {columnCardWidth, columnCardHeight};
    return {1, rowCardHeight};
}

// The margins leave room for the shadow and the space between cards. A column cell of 340 by 300
// holds a card of 324 by 280.
QRect CardDelegate::cardRect(const QRect &cell) const
{
    return m_form == Form::Column ? cell.adjusted(8, 8, -8, -12) : cell.adjusted(4, 6, -12, -8);
}

// Takes the whole cell and insets it itself; passing a rect that is already a card's would shift
// the button. The 36 px square lies in the top right corner of a column card and halfway down a
// row.
QRect CardDelegate::menuButtonRect(const QRect &cell) const
{
    const QRect card = cardRect(cell);
    if (m_form == Form::Column)
        return {card.right() - 40, card.top() + 4, 36, 36};
    return {card.right() - 44, card.center().y() - 18, 36, 36};
}

bool CardDelegate::hasMenu(const QModelIndex &index) const
{
    return m_canEdit && m_canEdit() && !index.data(ProgressRole).toBool();
}

void CardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (index.data(ProgressRole).toBool())
        return;   // the view shows a progress ring in that row
    const Medico medico = index.data(MedicoRole).value<Medico>();
    // The view uses one painter for its items, so pen, brush and smoothing are put back at the
    // end. The early return above comes before this and leaves nothing to restore.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = cardRect(option.rect);
    paintCard(painter, card);
    if (m_form == Form::Column)
        paintColumn(painter, card, medico);
    else
        paintRow(painter, card, medico);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QRect button = menuButtonRect(option.rect);
    // Both icons are 24 px, hence the offset of 12 from the button's centre. Without the right to
    // edit a row shows a chevron in the same place and a column card shows nothing; `editorEvent`
    // gives the chevron no click of its own.
    if (m_canEdit && m_canEdit()) {
        const QColor color = m_form == Form::Column ? Theme::darkGrey : Theme::brandRed;
        painter->drawPixmap(button.center() - QPoint(12, 12), IconFont::pixmap(Glyphs::moreVert, color, 24, dpr));
    } else if (m_form == Form::Row) {
        painter->drawPixmap(button.center() - QPoint(12, 12), IconFont::pixmap(Glyphs::chevronRight, Theme::brandRed, 24, dpr));
    }
    // Painted last so that the card's white does not cover it, with the same corner radius of 12.
    RowChoice::paintMark(*painter, option, index, QRectF(card), 12);
    painter->restore();
}

void CardDelegate::paintColumn(QPainter *p, const QRect &card, const Medico &medico) const
{
    const QColor color = MedicosSectionRefactored::themeColor(medico.colorTheme);
    const int cx = card.center().x();
    // The centre lies 64 px below the card's top, so the circle covers 24 to 104 and leaves the 12
    // px gap that `partsOf` counts on.
    paintAvatar(p, QPoint(cx, card.top() + 24 + 40), 40, medico.initials, color, 32);
    const Parts parts = partsOf(card, medico);
    paintName(p, parts.nameRect, parts.name, Qt::AlignHCenter);
    paintChip(p, medico.specialty, color, parts.chipTop, parts.chipWidth, cx, -1, false);
    paintDetail(p, parts.crmRect, Glyphs::medicalServices, MedicosSectionRefactored::crmLine(medico), Qt::AlignLeft);
    paintDetail(p, parts.unitRect, Glyphs::business, QStringLiteral("Unidade: ") + medico.unit, Qt::AlignLeft);
}

void CardDelegate::paintRow(QPainter *p, const QRect &card, const Medico &medico) const
{
    const QColor color = MedicosSectionRefactored::themeColor(medico.colorTheme);
    const QPoint avatar(card.left() + 16 + 30, card.center().y());
    paintAvatar(p, avatar, 30, medico.initials, color, 24);
    const Parts parts = partsOf(card, medico);
    paintName(p, parts.nameRect, parts.name, Qt::AlignLeft);
    // The chip starts where the name does, so the centre passed as 0 goes unused. It has to be
    // compact, since `partsOf` reserved that height.
    paintChip(p, medico.specialty, color, parts.chipTop, parts.chipWidth, 0, parts.nameRect.left(), true);
    paintDetail(p, parts.crmRect, Glyphs::medicalServices, MedicosSectionRefactored::crmLine(medico), Qt::AlignRight);
    paintDetail(p, parts.unitRect, Glyphs::business, QStringLiteral("Unidade: ") + medico.unit, Qt::AlignRight);
}

// Gives the full text only for a part that was cut and lies under `pos`, and an empty string
// otherwise. The position is in the same coordinates as the cell.
QString CardDelegate::toolTipAt(const QRect &cell, const Medico &medico, QPoint pos) const
{
    const Parts parts = partsOf(cardRect(cell), medico);
    if (parts.name.cut && parts.nameRect.contains(pos))
        return medico.formattedName();
    for (const auto &[rect, text] : {std::pair{parts.crmRect, MedicosSectionRefactored::crmLine(medico)},
                                     std::pair{parts.unitRect, QStringLiteral("Unidade: ") + medico.unit}}) {
        // The wanted width includes icon and gap, so it compares with the whole rect: a detail
        // wanting 250 px in a rect of 180 was cut.
        if (rect.contains(pos) && detailWidth(text) > rect.width())
            return text;
    }
    return {};
}

bool CardDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                               const QModelIndex &index)
{
    // Acts on the release of the left button inside the square; presses and other buttons go on to
    // the base class, as do all events on cards without a menu.
    if (event->type() == QEvent::MouseButtonRelease && hasMenu(index)) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && menuButtonRect(option.rect).contains(mouse->position().toPoint())) {
            // Raised before the signal, so that code run by the signal already finds it set.
            m_menuRelease = true;
            Q_EMIT menuRequested(index.data(MedicoRole).value<Medico>(), mouse->globalPosition().toPoint());
            // Reports the event as handled, which also keeps it from the base class.
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

bool CardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    if (event->type() != QEvent::ToolTip || index.data(ProgressRole).toBool())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Only column cards name the button in a tooltip, and only while the menu is available.
    if (m_form == Form::Column && m_canEdit && m_canEdit() && menuButtonRect(option.rect).contains(event->pos())) {
        QToolTip::showText(event->globalPos(), QStringLiteral("Opções"), view->viewport(), menuButtonRect(option.rect));
        return true;
    }
    // A name or a detail row cut short is shown whole.
    const QString whole = toolTipAt(option.rect, index.data(MedicoRole).value<Medico>(), event->pos());
    if (!whole.isEmpty()) {
        // The tooltip stays while the pointer is within the rect given, here the whole cell. That
        // rect is in the viewport's coordinates, which is why the viewport is passed and not the
        // view.
        QToolTip::showText(event->globalPos(), Theme::plainToolTip(whole), view->viewport(), option.rect);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace MedicoCards
