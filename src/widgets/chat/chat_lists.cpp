/*
 * Shows a chat's contacts and messages: two list models read the controller, delegates paint the
 * rows, and a view turns clicks and keys into requests to resend or open a message. The models
 * hold a row count of their own and fetch the content from the controller when asked, so a
 * controller signal has to reach them before a view learns of a change. One bubble layout, worked
 * out by the message delegate, serves for measuring a row, painting it and finding what was
 * clicked. Row heights are cached for one width, so the view sets the width before it lays out and
 * drops the heights when the model resets. Pictures load when first painted, and their arrival
 * repaints the view.
 */
#include "widgets/chat/chat_lists.h"

#include "controllers/chat/chat_controller.h"
#include "platform/glyphs.h"
#include "platform/network_image_loader.h"
#include "widgets/common/network_image_label.h"
#include "widgets/behaviour/row_choice.h"
#include "widgets/theme/theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextLayout>

#include <cmath>

namespace {

// The size goes through Theme::scaled, while most distances in this code are plain pixels. Heights
// that depend on text are therefore taken from the font's metrics, not from the number passed
// here.
QFont fontOf(qreal px, int weight = QFont::Normal, bool italic = false)
{
    QFont font(Theme::fontFamily());
    font.setPixelSize(Theme::scaled(px));
    font.setWeight(QFont::Weight(weight));
    font.setItalic(italic);
    return font;
}

// A message's text wraps between words; only a word longer than the line (a
// link, say) is broken inside. Measured and painted with the same option, so
// the bubble holds exactly the lines painted in it.
QTextOption messageTextOption()
{
    QTextOption option(Qt::AlignLeft | Qt::AlignTop);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    return option;
}

QSize messageTextSize(const QFont &font, QString text, int width)
{
    // QTextLayout does not break at a plain newline, only at the line separator character; without
    // this a message of three lines would be measured as one.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, font);
    layout.setTextOption(messageTextOption());
    const qreal leading = QFontMetricsF(font).leading();
    qreal height = 0;
    qreal widest = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The leading goes between lines, so the first one, at height 0, gets none.
        if (height > 0)
            height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return {int(std::ceil(widest)), int(std::ceil(height))};
}

QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

const QColor nearBlack{0x21, 0x21, 0x21};
const QString notSentText = QStringLiteral("Não enviada. Clique para reenviar.");


// The glyph's font size is the height of `area`, so the rectangle sets both its place and its
// size. The painter's font and pen are put back for the caller.
void paintGlyph(QPainter &p, const QRect &area, const IconFont::Glyph &glyph, const QColor &color)
{
    p.save();
    p.setFont(IconFont::font(glyph.style, area.height()));
    p.setPen(color);
    p.drawText(area, Qt::AlignCenter, IconFont::text(glyph.codePoint));
    p.restore();
}

// Used by layoutFor alone; paint and the click test take positions from its result, so a margin
// changed here moves all three together.
constexpr int rowMarginX = 12;
constexpr int rowMarginY = 4;
constexpr int timeGap = 3;
constexpr int fileBoxHeight = 44;

} // namespace

// The initials take 0.4 of the circle's height: 16 for an avatar of 40, before the theme's
// scaling. The circle's colour compares `status`, so the contact passed in should carry its
// present status, as ChatContactsModel::contact fills it in.
void paintChatAvatar(QPainter &p, const QRect &area, const ChatContact &contact)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(contact.status == ChatContact::online ? Theme::brandRed : Theme::grey400);
    p.drawEllipse(area);
    p.setPen(Qt::white);
    p.setFont(fontOf(area.height() * 0.4, QFont::DemiBold));
    p.drawText(area, Qt::AlignCenter, contact.initials());
    p.restore();
}

// ------------------------------------------------------------------ contacts

ChatContactsModel::ChatContactsModel(ChatController *chat, QObject *parent) : QAbstractListModel(parent), m_chat(chat)
{
    m_rows = chat->shownCount();
    // The count changes between the begin and end of the reset, so until then views keep the
    // number of rows they were told of, even if the controller's list has already changed.
    connect(chat, &ChatController::contactsChanged, this, [this] {
        beginResetModel();
        m_rows = m_chat->shownCount();
        endResetModel();
    });
}

int ChatContactsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

// Returns a copy whose status is replaced by the controller's current presence; the row's text,
// its avatar colour and its tool tip all go through here and so agree. `row` must be one the
// controller shows.
ChatContact ChatContactsModel::contact(int row) const
{
    ChatContact contact = m_chat->shownContact(row);
    contact.status = m_chat->presenceOf(contact);
    return contact;
}

QVariant ChatContactsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return contact(index.row()).name;
    if (role == Qt::ToolTipRole)
        return Theme::plainToolTip(contact(index.row()).status);
    return {};
}

void ChatContactDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cast is unchecked: the delegate works only in a view set directly on a
    // ChatContactsModel, not on a proxy over one.
    const auto *model = static_cast<const ChatContactsModel *>(index.model());
    const ChatContact contact = model->contact(index.row());
    const QRect r = option.rect;
    p->save();
    // Row 0 keeps its red tint with or without the pointer over it; the hover shade is for the
    // rows after it.
    if (index.row() == 0)
        p->fillRect(r, withAlpha(Theme::brandRed, 0.1));
    else if (option.state & QStyle::State_MouseOver)
        p->fillRect(r, withAlpha(Qt::black, 0.04));
    const QRect avatar(r.left() + 16, r.center().y() - 20, 40, 40);
    paintChatAvatar(*p, avatar, contact);

    const int textLeft = avatar.right() + 16;
    const QRect textArea(textLeft, r.top(), r.right() - 16 - textLeft, r.height());
    const QFont nameFont = fontOf(15, QFont::Medium);
    const QFont statusFont = fontOf(13);
    const int nameHeight = QFontMetrics(nameFont).height();
    const int statusHeight = QFontMetrics(statusFont).height();
    // Centres the two lines and the 2 pixels between them as one block: in a row 72 high with
    // lines of 20 and 17, the name starts (72 - 39) / 2 = 16 below the top.
    const int top = r.top() + (r.height() - nameHeight - statusHeight - 2) / 2;
    p->setFont(nameFont);
    p->setPen(Theme::textPrimary);
    p->drawText(QRect(textArea.left(), top, textArea.width(), nameHeight), Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(nameFont).elidedText(contact.name, Qt::ElideRight, textArea.width()));
    p->setFont(statusFont);
    p->setPen(Theme::textSecondary);
    p->drawText(QRect(textArea.left(), top + nameHeight + 2, textArea.width(), statusHeight),
                Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetrics(statusFont).elidedText(contact.status, Qt::ElideRight, textArea.width()));
    // The dividing line takes the row's own last pixel line, and the last row goes without.
    if (index.row() + 1 < model->rowCount())
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Theme::grey300);
    RowChoice::paintMark(*p, option, index);
    p->restore();
}

QSize ChatContactDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {300, rowHeight};
}

// ------------------------------------------------------------------ messages

ChatMessagesModel::ChatMessagesModel(ChatController *chat, QObject *parent) : QAbstractListModel(parent), m_chat(chat)
{
    m_rows = int(chat->conversation().size());
    const auto reset = [this] {
        beginResetModel();
        m_rows = int(m_chat->conversation().size());
        endResetModel();
    };
    connect(chat, &ChatController::conversationReset, this, reset);
    connect(chat, &ChatController::contactsChanged, this, [this] {
        // Sender names come from the contact list.
        if (m_rows > 0)
            Q_EMIT dataChanged(index(0), index(m_rows - 1));
    });
    // Covers every message added since the last count, not just one: with 5 rows known and 7 in
    // the conversation, rows 5 and 6 are inserted. When a reset has already counted the message,
    // nothing is left to insert. The new messages must stand at the end, as the rows before them
    // are not announced again.
    connect(chat, &ChatController::messageAppended, this, [this] {
        const int rows = int(m_chat->conversation().size());
        if (rows <= m_rows)
            return;
        beginInsertRows({}, m_rows, rows - 1);
        m_rows = rows;
        endInsertRows();
    });
    // A repaint is enough for read marks and delivery: layoutFor looks at neither, so the cached
    // row heights still hold.
    connect(chat, &ChatController::readReceiptsChanged, this, [this] {
        if (m_rows > 0)
            Q_EMIT dataChanged(index(0), index(m_rows - 1));
    });
    connect(chat, &ChatController::deliveryChanged, this, [this] {
        if (m_rows > 0)
            Q_EMIT dataChanged(index(0), index(m_rows - 1));
    });
}

int ChatMessagesModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : m_rows; }

// `row` must lie within the conversation; nothing is checked here, so callers pass rows taken from
// a valid index.
const ChatMessage &ChatMessagesModel::message(int row) const { return m_chat->conversation().at(row); }

QVariant ChatMessagesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows)
        return {};
    const ChatMessage &m = message(index.row());
    // A picture or file message keeps its address in `text`, so what is read out for it is the
    // file name, or a general word when it has none.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return m.type == ChatMessage::typeText ? m.text : m.fileName.value_or(QStringLiteral("Arquivo"));
    return {};
}

// ------------------------------------------------------------------ pictures

ChatPictureCache::ChatPictureCache(QWidget *owner) : QObject(owner), m_owner(owner) {}

// Returns the entry for `address` at once, whether loaded, failed or still loading, and starts the
// load on the first request. `side` counts in that first request only; a later one with another
// side gets the same square, which the delegate's drawPixmap fits to its area.
const ChatPictureCache::Entry &ChatPictureCache::picture(const QString &address, int side)
{
    auto it = m_entries.find(address);
    if (it != m_entries.end())
        return *it;
    // The empty entry goes in before the load starts, so repaints while it is under way find it
    // and do not ask for the picture again.
    it = m_entries.insert(address, Entry());
    QPointer<ChatPictureCache> self(this);
    NetworkImageLoader::loadFor(
        this, address,
        [this, address, side](const QImage &image) {
            // Cropped to fill the square once, so painting only copies.
            const QImage filled = image.scaled(side, side, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            // Takes the middle of the scaled image: for a side of 200, an image of 480 by 320
            // becomes 300 by 200 and loses 50 pixels at the left and at the right.
            const QImage square = filled.copy((filled.width() - side) / 2, (filled.height() - side) / 2, side, side);
            m_entries[address].set(QPixmap::fromImage(square));
            Q_EMIT pictureChanged();
        },
        [this, address](const QString &error) {
            m_entries[address].fail(error);
            Q_EMIT pictureChanged();
        },
        {}, QSize(side, side));
    // Looked up afresh instead of through `it`: should a callback run before loadFor returns, it
    // will have written to the entries meanwhile.
    return *m_entries.find(address);
}

// ------------------------------------------------------------------- bubbles

ChatMessageDelegate::ChatMessageDelegate(ChatMessagesModel *model, ChatPictureCache *pictures, QObject *parent)
    : QStyledItemDelegate(parent), m_model(model), m_pictures(pictures)
{
}

// Wrapping depends on the width, so a new width makes every cached height void. The same width
// again keeps them, which spares measuring a long history on a resize that changes the height
// alone.
void ChatMessageDelegate::setRowWidth(int width) const
{
    if (width == m_width)
        return;
    m_width = width;
    m_sizes.clear();
}

// Gives the places of one message's parts with the row's top left corner as 0, 0; callers move
// them to where the row lies. For a row 600 wide, 576 are left between the margins and a bubble
// takes at most 432 of them. The floors of 120 keep the sizes positive in a very narrow view,
// where a bubble may then reach past the edge.
ChatBubbleLayout ChatMessageDelegate::layoutFor(int row, int width) const
{
    const ChatMessage &message = m_model->message(row);
    ChatController *chat = m_model->chat();
    const bool own = chat->isOwn(message);
    const auto selected = chat->selectedContact();
    // Only in a group is there a doubt about who wrote; with no contact selected the line is left
    // out, and its rectangle stays empty, which paint tests for.
    const bool senderLine = !own && selected && selected->isGroup();

    ChatBubbleLayout l;
    const int available = std::max(120, width - 2 * rowMarginX);
    const int maxBubble = std::max(120, int(available * 0.75));
    int y = rowMarginY;
    if (senderLine) {
        const int h = QFontMetrics(fontOf(12)).height();
        l.senderLine = QRect(rowMarginX + 4, y, available - 4, h);
        y += h + 2;
    }
    QSize content;
    int padX = 4;
    int padY = 4;
    if (message.type == ChatMessage::typeImage) {
        const int side = std::min(ChatMessageDelegate::pictureSide, maxBubble - 8);
        content = {side, side};
    } else if (message.type == ChatMessage::typeFile) {
        const QFontMetrics fm(fontOf(14));
        const QString name = message.fileName.value_or(QStringLiteral("Arquivo"));
        // Margin 12, icon 24, gap 8, the name, then 16: a name 100 wide asks for 160. The name
        // area in paint then comes to 104, so the name is not elided unless the limit of the
        // bubble cut the box.
        const int w = std::min(maxBubble - 8, 12 + 24 + 8 + fm.horizontalAdvance(name) + 16);
        content = {std::max(w, 120), fileBoxHeight};
    } else {
        padX = 16;
        padY = 10;
        const QFont font = fontOf(14);
        const QSize text = messageTextSize(font, message.text, maxBubble - 2 * padX);
        // An empty text still gets a bubble one line high.
        content = {std::max(text.width(), 1), std::max(text.height(), QFontMetrics(font).height())};
    }
    const QSize bubble(content.width() + 2 * padX, content.height() + 2 * padY);
    // One's own bubble ends at the right margin: 200 wide in a row of 600, it starts at 12 + 576 -
    // 200 = 388 and ends 12 before the edge.
    const int left = own ? rowMarginX + available - bubble.width() : rowMarginX;
    l.bubble = QRect(QPoint(left, y), bubble);
    l.content = QRect(QPoint(left + padX, y + padY), content);
    y += bubble.height() + timeGap;
    // At least 14, the height of the delivery mark painted in this line, however small the font.
    const int timeHeight = std::max(QFontMetrics(fontOf(10)).height(), 14);
    l.timeLine = QRect(rowMarginX + 4, y, available - 8, timeHeight);
    y += timeHeight + rowMarginY;
    l.height = y;
    return l;
}

// Heights are cached by row number, which stays right while messages are added at the end; after a
// reset the same number may mean another message, hence forgetSizes. If asked before the view's
// first resize, it takes the option's width, or 600 when that is empty.
QSize ChatMessageDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_width <= 0)
        setRowWidth(option.rect.width() > 0 ? option.rect.width() : 600);
    auto it = m_sizes.constFind(index.row());
    if (it == m_sizes.constEnd())
        it = m_sizes.insert(index.row(), layoutFor(index.row(), m_width).height);
    return {m_width, *it};
}

void ChatMessageDelegate::paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ChatMessage &message = m_model->message(index.row());
    ChatController *chat = m_model->chat();
    const bool own = chat->isOwn(message);
    // Worked out again on each paint, for the width of the row as it is shown; it must match the
    // measured width, or the text would wrap into more or fewer lines than the row has room for.
    ChatBubbleLayout l = layoutFor(index.row(), option.rect.width());
    const QPoint origin = option.rect.topLeft();
    l.senderLine.translate(origin);
    l.bubble.translate(origin);
    l.content.translate(origin);
    l.timeLine.translate(origin);

    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    if (!l.senderLine.isEmpty()) {
        p->setFont(fontOf(12));
        p->setPen(Theme::textSecondary);
        p->drawText(l.senderLine, Qt::AlignLeft | Qt::AlignVCenter, chat->senderName(message.senderId));
    }

    QPainterPath bubble;
    // Drawn half a pixel inside, so that the border, 1 wide and centred on the path, falls on
    // whole pixels and stays within the bubble.
    bubble.addRoundedRect(QRectF(l.bubble).adjusted(0.5, 0.5, -0.5, -0.5), 20, 20);
    p->setPen(own ? Qt::NoPen : QPen(Theme::grey300, 1));
    p->setBrush(own ? withAlpha(Theme::brandRed, 0.9) : QColor(Qt::white));
    p->drawPath(bubble);

    if (message.type == ChatMessage::typeImage) {
        QPainterPath clip;
        clip.addRoundedRect(QRectF(l.content), 12, 12);
        p->setClipPath(clip);
        // Asking for the picture here is what starts its load, so messages not yet scrolled into
        // sight fetch nothing.
        const ChatPictureCache::Entry &entry = m_pictures->picture(message.text, l.content.width());
        if (entry.isLoaded()) {
            p->drawPixmap(l.content, entry.value());
        } else if (entry.hasFailed()) {
            p->fillRect(l.content, Theme::grey200);
            paintGlyph(*p, QRect(l.content.center() - QPoint(24, 24), QSize(48, 48)), Glyphs::brokenImage,
                            Theme::grey);
        } else {
            p->fillRect(l.content, Theme::grey200);
            const QRectF ring(l.content.center() - QPointF(14, 14), QSizeF(28, 28));
            p->setPen(QPen(own ? QColor(Qt::white) : Theme::brandRed, 3, Qt::SolidLine, Qt::RoundCap));
            p->setBrush(Qt::NoBrush);
            // Angles are in sixteenths of a degree: from twelve o'clock, three quarters of the way
            // round clockwise, to nine o'clock. The ring stands still until the picture arrives or
            // fails.
            p->drawArc(ring, 90 * 16, -270 * 16);
        }
        // The time line below lies outside the picture and would be cut away by its clip.
        p->setClipping(false);
    } else if (message.type == ChatMessage::typeFile) {
        QPainterPath box;
        box.addRoundedRect(QRectF(l.content), 8, 8);
        p->setPen(Qt::NoPen);
        p->setBrush(own ? withAlpha(Theme::brandRed, 0.1) : Theme::grey200);
        p->drawPath(box);
        const QColor ink = own ? QColor(Qt::white) : Theme::darkGrey;
        const QRect icon(l.content.left() + 12, l.content.center().y() - 12, 24, 24);
        paintGlyph(*p, icon, Glyphs::description, ink);
        const QRect nameArea(icon.right() + 8, l.content.top(), l.content.right() - 12 - icon.right() - 8,
                             l.content.height());
        const QFont font = fontOf(14);
        p->setFont(font);
        p->setPen(ink);
        p->drawText(nameArea, Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(font).elidedText(message.fileName.value_or(QStringLiteral("Arquivo")),
                                                  Qt::ElideRight, nameArea.width()));
    } else {
        p->setFont(fontOf(14));
        p->setPen(own ? QColor(Qt::white) : nearBlack);
        // Takes the text with its plain newlines, which drawText breaks at by itself, unlike the
        // layout used for measuring.
        p->drawText(QRectF(l.content), message.text, messageTextOption());
    }

    // The time as the message gives it, then the read ticks of one's own
    // (a clock while it is on its way; a red mark and what to do when it did
    // not go).
    const QString time = message.timestamp.toString(QStringLiteral("HH:mm"));
    const QFont timeFont = fontOf(10);
    p->setFont(timeFont);
    p->setPen(Theme::textSecondary);
    const int timeWidth = QFontMetrics(timeFont).horizontalAdvance(time);
    if (own) {
        // Laid out from the right: the mark, 4 pixels, the time, and for a message not sent the
        // notice in what is left before it.
        const QRect mark(l.timeLine.right() - 14, l.timeLine.center().y() - 7, 14, 14);
        const int timeLeft = mark.left() - 4 - timeWidth;
        switch (message.delivery) {
        case ChatMessage::Delivery::Sent:
            paintGlyph(*p, mark, Glyphs::doneAll, message.isRead ? Theme::brandRed : Theme::grey);
            break;
        case ChatMessage::Delivery::Sending:
            paintGlyph(*p, mark, Glyphs::schedule, Theme::grey);
            break;
        case ChatMessage::Delivery::NotSent: {
            paintGlyph(*p, mark, Glyphs::error, Theme::failure);
            const QFont noticeFont = fontOf(11, QFont::Medium);
            const QRect notice(l.timeLine.left(), l.timeLine.top(), timeLeft - 8 - l.timeLine.left(),
                               l.timeLine.height());
            p->setFont(noticeFont);
            p->setPen(Theme::failure);
            // Elided at its start, so a narrow row keeps the end of the notice, which says what a
            // click does.
            p->drawText(notice, Qt::AlignRight | Qt::AlignVCenter,
                        QFontMetrics(noticeFont).elidedText(notSentText, Qt::ElideLeft, notice.width()));
            // The time is drawn after the switch for every state, so the notice must hand back its
            // font and colour.
            p->setFont(timeFont);
            p->setPen(Theme::textSecondary);
            break;
        }
        }
        p->drawText(QRect(timeLeft, l.timeLine.top(), timeWidth, l.timeLine.height()),
                    Qt::AlignRight | Qt::AlignVCenter, time);
    } else {
        p->drawText(QRect(l.timeLine.left(), l.timeLine.top(), timeWidth, l.timeLine.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, time);
    }
    p->restore();
    // Follows the bubble with the same corner radius of 20, not the whole row.
    RowChoice::paintMark(*p, option, index, QRectF(l.bubble), 20);
}

// ---------------------------------------------------------------------- view

ChatMessagesView::ChatMessagesView(ChatMessagesModel *model, QWidget *parent)
    : QListView(parent), m_model(model), m_pictures(new ChatPictureCache(this)),
      m_delegate(new ChatMessageDelegate(model, m_pictures, this))
{
    setModel(model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    // Reached by Tab; a click on a message leaves the keyboard in the
    // message field.
    setFocusPolicy(Qt::TabFocus);
    // Messages differ in height and one may be taller than the view; scrolling by whole items
    // would jump past parts of it.
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A new width wraps the messages anew, so rows must be laid out again on a resize; Qt's
    // default would leave them as they were.
    setResizeMode(QListView::Adjust);
    // Uniform sizes would let the view measure one message and give its height to all.
    setUniformItemSizes(false);
    // A long history is measured a batch at a time between turns of the
    // event loop: the first screenful paints at once.
    setLayoutMode(QListView::Batched);
    setBatchSize(100);
    setMouseTracking(true);
    verticalScrollBar()->setSingleStep(24);
    connect(model, &QAbstractItemModel::modelReset, this, [this] { m_delegate->forgetSizes(); });
    // The signal does not say which picture changed, so all that is in sight is repainted; the
    // row's size does not depend on the picture.
    connect(m_pictures, &ChatPictureCache::pictureChanged, viewport(), qOverload<>(&QWidget::update));
    // From the keyboard the messages are one stop, gone through by the
    // arrows; Enter or space on one sends it again when it was not sent,
    // else does what a click on its bubble does.
    RowChoice::attachKeys(this, [this](const QModelIndex &row) { act(row.row(), !isUnsent(row.row())); });
}

bool ChatMessagesView::isUnsent(int row) const
{
    const ChatMessage &message = m_model->message(row);
    return m_model->chat()->isOwn(message) && message.delivery == ChatMessage::Delivery::NotSent;
}

// What an action on a message does, `onBubble` telling the bubble from the time line under it. An
// unsent text is sent again from either; an unsent picture or file opens from its bubble and is
// sent again from its time line. For other messages the time line does nothing, and neither does
// the bubble of a text. The keys pass false for an unsent message, so Enter sends it again
// whatever its type.
void ChatMessagesView::act(int row, bool onBubble)
{
    const ChatMessage &message = m_model->message(row);
    if (isUnsent(row) && (!onBubble || message.type == ChatMessage::typeText)) {
        Q_EMIT resendRequested(row);
        return;
    }
    if (!onBubble)
        return;
    if (message.type == ChatMessage::typeImage)
        Q_EMIT pictureOpened(message.text);
    else if (message.type == ChatMessage::typeFile)
        Q_EMIT fileOpened(message.text);
}

void ChatMessagesView::resizeEvent(QResizeEvent *event)
{
    // Before the base class, whose new layout asks for size hints: they must be measured for the
    // new width, not taken from the old one.
    m_delegate->setRowWidth(viewport()->width());
    QListView::resizeEvent(event);
}

void ChatMessagesView::mouseReleaseEvent(QMouseEvent *event)
{
    QListView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid())
        return;
    // In the viewport's coordinates, scrolling included, as is the click; the layout's parts are
    // moved by its corner to compare them.
    const QRect row = visualRect(index);
    const QPoint at = event->position().toPoint();
    const ChatBubbleLayout l = m_delegate->layoutFor(index.row(), row.width());
    // The space beside a bubble does nothing, but the time line counts over almost the whole width
    // of the row, so the notice and its mark are both within reach.
    if (l.bubble.translated(row.topLeft()).contains(at))
        act(index.row(), true);
    else if (l.timeLine.translated(row.topLeft()).contains(at))
        act(index.row(), false);
}
