/*
 * Measures and paints task cards, and serves a column's tasks to a list view. Painting, hit
 * testing, tooltips and row heights share one set of rectangle and height helpers, so a changed
 * measure moves them together. The view gets a row's height from sizeHint, and paint later draws
 * into that row once cardRect has taken the margins off. Both must wrap the texts at the same
 * width, or a text would outgrow its card. The delegate reads tasks straight from CardModel, and
 * paintCard also draws the picture carried during a drag.
 */
#include "widgets/tasks/kanban_card.h"

#include "platform/clear_pixmap.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "utils/string_extensions.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/painted_parts.h"
#include "widgets/theme/text_lines.h"
#include "widgets/theme/theme.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace KanbanBoard {

namespace {

constexpr int kCellX = CardDelegate::cellMargin;   // beside the card, inside its row
constexpr int kCellY = 5;     // above and below it
constexpr int kPad = CardDelegate::padding;       // inside the card
constexpr int kRadius = 8;
constexpr int kHandle = 20;
constexpr int kButton = 28;   // the pencil and the bin
constexpr int kGap = 8;
constexpr int kChipHeight = 28;
constexpr int kAvatar = 24;
constexpr int kDescriptionGap = 6;
constexpr int kChipGap = 10;

using Theme::font;

QFont titleFont() { return font(15, QFont::Bold); }
QFont descriptionFont() { return font(14, QFont::Normal); }
QFont chipFont() { return font(13, QFont::Medium); }

using Place = CardDelegate::Place;

// The card's texts keep their line breaks and wrap between words, inside a
// word only when it is longer than the line (TextLines), measured and drawn
// alike. The title's lines run from beside the handle (from the card's
// padding where it has none) to the card's edge; the first one stops before
// the pencil and the bin.
int titleLeft(Place place) { return kPad + (place == Place::InColumn ? kHandle + kGap : 0); }
// A card 284 wide in a column has its title at 12 + 20 + 8 = 40, which leaves 284 - 12 - 40 = 232
// for a line. Carried, the title starts at 12 and gets 260.
int titleWidth(int cardWidth, Place place) { return cardWidth - kPad - titleLeft(place); }
// For that card the first line gets 232 - 56 - 4 = 172 and so ends at 212, 6 before the pencil,
// which starts at 218.
int titleFirstLineWidth(int cardWidth, Place place) { return titleWidth(cardWidth, place) - 2 * kButton - 4; }
// Centres a one-line title on the 28 high buttons. It turns negative when the font is taller than
// they are, so callers clamp it to 0.
int titleTop() { return (kButton - QFontMetrics(titleFont()).height()) / 2; }
int titleHeight(const KanbanTask &task, int cardWidth, Place place)
{
    return TextLines::height(task.title, titleFont(), titleWidth(cardWidth, place), titleFirstLineWidth(cardWidth, place));
}
int firstRowHeight(const KanbanTask &task, int cardWidth, Place place)
{
    // A short title still takes the buttons' 28; a longer one pushes down what follows. paintCard
    // starts the description from this same value.
    return std::max(kButton, std::max(0, titleTop()) + titleHeight(task, cardWidth, place));
}

QString assigneeLabel(const KanbanTask &task)
{
    // Tests whether there is a name, not whether it has text: an assigned but empty name does not
    // bring back "Atribuir".
    return task.assignedUserName ? *task.assignedUserName : QStringLiteral("Atribuir");
}

int chipTextWidth(const QRect &card, const KanbanTask &task)
{
    // The text may take what the paddings, the avatar and the 6 beside it leave: 284 - 24 - 24 - 6
    // = 230. A longer name is capped here and elided in paintCard.
    const int room = card.width() - 2 * kPad - kAvatar - 6;
    return std::min(room, QFontMetrics(chipFont()).horizontalAdvance(assigneeLabel(task)));
}

// A raised card (elevation 2) with corners of 8.
void paintRaised(QPainter *p, const QRect &card)
{
    p->setPen(Qt::NoPen);
    p->setBrush(QColor(0, 0, 0, 12));
    // Two translucent layers make the shadow, the wider and fainter one first. It reaches 3 below
    // the card, inside the 5 that the row keeps free there.
    p->drawRoundedRect(QRectF(card).adjusted(-1, 0, 1, 3), kRadius + 1, kRadius + 1);
    p->setBrush(QColor(0, 0, 0, 22));
    p->drawRoundedRect(QRectF(card).adjusted(0, 0, 0, 1.5), kRadius, kRadius);
}

} // namespace

void CardModel::setTasks(const QList<KanbanTask> &tasks)
{
    // A reset makes the view drop its layout and measure its cards again, so an equal list must
    // not cause one.
    if (tasks == m_tasks)
        return;
    beginResetModel();
    m_tasks = tasks;
    endResetModel();
}

// A valid parent is one of the tasks, and tasks have no children; a flat list has to answer 0 for
// it.
int CardModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_tasks.size()); }

QVariant CardModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_tasks.size())
        return {};
    const KanbanTask &task = m_tasks.at(index.row());
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return task.title;
    if (role == Qt::UserRole)
        return task.id;
    return {};
}

// --------------------------------------------------------------- delegate

QRect CardDelegate::cardRect(const QRect &cell) { return cell.adjusted(kCellX, kCellY, -kCellX, -kCellY); }

int CardDelegate::cardHeight(const KanbanTask &task, int cardWidth, Place place)
{
    // With a one-line title and no description this gives 12 + 28 + 10 + 28 + 12 = 90. The
    // additions follow the order in which paintCard goes down the card, so a new row must be added
    // in both.
    int height = kPad + firstRowHeight(task, cardWidth, place);
    if (!task.description.isEmpty())
        height += kDescriptionGap + TextLines::height(task.description, descriptionFont(), cardWidth - 2 * kPad);
    return height + kChipGap + kChipHeight + kPad;
}

QRect CardDelegate::handleRect(const QRect &card)
{
    // The 20 high handle sits 4 below the top of the 28 high buttons, so their centres line up.
    return {card.left() + kPad, card.top() + kPad + (kButton - kHandle) / 2, kHandle, kHandle};
}

QRect CardDelegate::deleteRect(const QRect &card)
{
    // QRect::right() is left + width - 1, hence the + 1. The 4 lets the button reach into the
    // padding: in a card 284 wide it covers 248 to 275, 8 short of the edge.
    return {card.right() + 1 - kPad - kButton + 4, card.top() + kPad, kButton, kButton};
}

QRect CardDelegate::editRect(const QRect &card) { return deleteRect(card).translated(-kButton - 2, 0); }

QRect CardDelegate::assigneeRect(const QRect &card, const KanbanTask &task)
{
    // Avatar, 6 of space, the text and 4 to spare: a text of 60 makes a chip of 94. The width
    // depends on the name, so hit testing needs the task too.
    const int width = kAvatar + 6 + chipTextWidth(card, task) + 4;
    return {card.right() + 1 - kPad - width, card.bottom() + 1 - kPad - kChipHeight, width, kChipHeight};
}

CardPart CardDelegate::partAt(const QRect &card, const KanbanTask &task, QPoint pos)
{
    if (!card.contains(pos))
        return CardPart::None;
    // The smaller targets are asked before Body, which takes whatever is left of the card.
    if (editRect(card).contains(pos))
        return CardPart::Edit;
    if (deleteRect(card).contains(pos))
        return CardPart::Delete;
    if (assigneeRect(card, task).contains(pos))
        return CardPart::Assignee;
    // The handle takes presses 4 beyond its picture on each side, a 28 square that ends before the
    // title.
    if (handleRect(card).adjusted(-4, -4, 4, 4).contains(pos))
        return CardPart::Handle;
    return CardPart::Body;
}

void CardDelegate::paintCard(QPainter *p, const QRect &card, const KanbanTask &task, Place place)
{
    // The glyph pictures are made for the pixel density of the device painted on, so they stay
    // sharp there.
    const qreal dpr = p->device() ? p->device()->devicePixelRatioF() : 1.0;
    p->setPen(Qt::NoPen);
    p->setBrush(Qt::white);
    p->drawRoundedRect(QRectF(card), kRadius, kRadius);

    // The first row: handle (in a column), title, pencil and bin.
    if (place == Place::InColumn)
        p->drawPixmap(handleRect(card).topLeft(), IconFont::pixmap(Glyphs::dragHandle, Theme::grey, kHandle, dpr));
    p->setFont(titleFont());
    p->setPen(Theme::textPrimary);
    TextLines::draw(p, QPoint(card.left() + titleLeft(place), card.top() + kPad + std::max(0, titleTop())), task.title,
                    titleWidth(card.width(), place), titleFirstLineWidth(card.width(), place));
    for (const auto &[rect, glyph] : {std::pair{editRect(card), Glyphs::edit}, std::pair{deleteRect(card), Glyphs::deleteIcon}})
        p->drawPixmap(rect.center() - QPoint(9, 9) + QPoint(1, 1), IconFont::pixmap(glyph, Theme::grey, 18, dpr));

    // The whole description.
    int y = card.top() + kPad + firstRowHeight(task, card.width(), place);
    if (!task.description.isEmpty()) {
        y += kDescriptionGap;
        const int width = card.width() - 2 * kPad;
        p->setFont(descriptionFont());
        p->setPen(Theme::grey700);
        TextLines::draw(p, QPoint(card.left() + kPad, y), task.description, width);
    }

    // The assignee chip at the right.
    const QRect chip = assigneeRect(card, task);
    // The 24 circle gets 2 above and 2 below it in the 28 high chip.
    const QRect avatar(chip.left(), chip.center().y() - kAvatar / 2 + 1, kAvatar, kAvatar);
    p->setPen(Qt::NoPen);
    if (task.assignedUserName) {
        p->setBrush(Theme::brandRed);
        p->drawEllipse(avatar);
        p->setPen(Qt::white);
        p->setFont(font(12, QFont::Bold));
        // A name that is an empty text shows no letter.
        p->drawText(avatar, Qt::AlignCenter, firstCharacter(*task.assignedUserName).toUpper());
    } else {
        p->setBrush(Theme::grey300);
        p->drawEllipse(avatar);
        p->drawPixmap(avatar.center() - QPoint(8, 8) + QPoint(1, 1), IconFont::pixmap(Glyphs::personAdd, Theme::grey700, 16, dpr));
    }
    p->setFont(chipFont());
    p->setPen(task.assignedUserName ? Theme::darkGrey : Theme::grey700);
    // Starts 30 into the chip and ends at its right edge. The 4 to spare keep a name that fits
    // from being elided.
    const QRect label(avatar.right() + 1 + 6, chip.top(), chipTextWidth(card, task) + 4, chip.height());
    p->drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(chipFont()).elidedText(assigneeLabel(task), Qt::ElideRight, label.width()));
}

QPixmap CardDelegate::dragImage(const KanbanTask &task, qreal devicePixelRatio)
{
    // The card alone and flat: no handle (it stands in no column) and no
    // shadow, which a screen without a compositor shows as a pale frame
    // (the carried window is cut to the picture's shape, not blended).
    const QSize size(dragImageWidth, cardHeight(task, dragImageWidth, Place::Carried));
    QPixmap pixmap = clearPixmap(size, devicePixelRatio);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paintCard(&p, QRect(QPoint(0, 0), size), task, Place::Carried);
    return pixmap;
}

QSize CardDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *list = qobject_cast<const CardList *>(option.widget);
    const auto *model = qobject_cast<const CardModel *>(index.model());
    // Only a CardList can tell the row's width and only a CardModel holds tasks; any other pairing
    // gets the standard size.
    if (!list || !model)
        return QStyledItemDelegate::sizeHint(option, index);
    const int width = list->cardWidth();
    // Takes off the same side margins and adds the same upper and lower ones that cardRect
    // removes: a card of 90 needs a row of 100.
    return {width, cardHeight(model->taskAt(index.row()), width - 2 * kCellX) + 2 * kCellY};
}

void CardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const auto *model = qobject_cast<const CardModel *>(index.model());
    if (!model)
        return;
    const KanbanTask &task = model->taskAt(index.row());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = cardRect(option.rect);
    // Set before the shadow is painted, so the shadow fades along with the card. The restore at
    // the end keeps it from the rows painted after this one.
    if (task.id == m_dragged)
        painter->setOpacity(0.5);
    paintRaised(painter, card);
    paintCard(painter, card, task);
    // The keyboard's mark on the card, or on its pencil, bin or chip.
    for (CardPart part : keyedCardParts) {
        if (!PaintedParts::isMarked(option.widget, index.row(), int(part)))
            continue;
        switch (part) {
        case CardPart::Body:
            FocusMark::paintInside(*painter, QRectF(card), kRadius);
            break;
        case CardPart::Assignee:
            // The mark stands 4 and 3 outside the chip, 28 + 6 = 34 high, so a radius of 17 gives
            // it fully round ends.
            FocusMark::paintInside(*painter, QRectF(assigneeRect(card, task)).adjusted(-4, -3, 4, 3), kChipHeight / 2.0 + 3);
            break;
        default:
            FocusMark::paintInside(*painter, QRectF(part == CardPart::Edit ? editRect(card) : deleteRect(card)), kButton / 2.0);
            break;
        }
    }
    painter->restore();
}

bool CardDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                             const QModelIndex &index)
{
    const auto *model = qobject_cast<const CardModel *>(index.model());
    if (event->type() == QEvent::ToolTip && model) {
        const QRect card = cardRect(option.rect);
        const CardPart part = partAt(card, model->taskAt(index.row()), event->pos());
        QString tip;
        QRect area;
        if (part == CardPart::Edit) {
            tip = QStringLiteral("Editar Tarefa");
            area = editRect(card);
        } else if (part == CardPart::Delete) {
            tip = QStringLiteral("Excluir Tarefa");
            area = deleteRect(card);
        }
        if (!tip.isEmpty()) {
            // The tip goes away once the pointer leaves the area given here, so it does not linger
            // when moving from the pencil to the bin.
            QToolTip::showText(event->globalPos(), tip, view->viewport(), area);
            return true;
        }
        // Elsewhere on the card a tip still showing is taken down, and the event counts as
        // handled.
        QToolTip::hideText();
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

// ------------------------------------------------------------------- list

} // namespace KanbanBoard
