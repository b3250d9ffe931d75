#pragma once

#include "controllers/loadable.h"
#include "models/chat/chat_model.h"

#include <QAbstractListModel>
#include <QHash>
#include <QListView>
#include <QPixmap>
#include <QPointer>
#include <QStyledItemDelegate>

class ChatController;

// The round avatar of a contact: its initials in white, on the brand red
// while the contact is "Online" and on light grey otherwise.
void paintChatAvatar(QPainter &p, const QRect &area, const ChatContact &contact);

// The contacts that pass the search, one row each, over the controller.
class ChatContactsModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ChatContactsModel(ChatController *chat, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The contact of the row with its presence as it may be shown: nobody
    // is "Online" while the chat's channel is down.
    ChatContact contact(int row) const;

private:
    ChatController *m_chat;
    int m_rows = 0;
};

// A contact row: avatar, name and status; the first row of the list on a
// light red, rows parted by a line; the keyboard's current row marked
// (RowChoice).
class ChatContactDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 72;
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The selected conversation, one row per message, over the controller:
// reset when the conversation is replaced, one row inserted per message
// that arrives.
class ChatMessagesModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ChatMessagesModel(ChatController *chat, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    const ChatMessage &message(int row) const;
    ChatController *chat() const { return m_chat; }

private:
    ChatController *m_chat;
    int m_rows = 0;
};

// Where the parts of one message row go, for a given row width.
struct ChatBubbleLayout {
    QRect senderLine;   // empty without a sender line
    QRect bubble;
    QRect content;      // the text, picture or file box inside the bubble
    QRect timeLine;     // the time, and the ticks of an own message
    int height = 0;
};

// The pictures of the conversation, loaded once per address and kept scaled
// for their bubble; the view repaints as each one arrives.
class ChatPictureCache : public QObject {
    Q_OBJECT
public:
    // One address's picture: Loading until it arrived or failed.
    using Entry = Loadable<QPixmap>;
    explicit ChatPictureCache(QWidget *owner);
    // The entry of `address`, starting its load on first use.
    const Entry &picture(const QString &address, int side);

Q_SIGNALS:
    void pictureChanged();

private:
    QWidget *m_owner;
    QHash<QString, Entry> m_entries;
};

// A message as a bubble: the sender line in groups, the text, picture or
// file box, the time and, on the user's own messages, the read ticks (a
// clock while it is being sent; "Não enviada. Clique para reenviar." in red
// when it was not). The user's own stand at the right.
class ChatMessageDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int pictureSide = 300;

    ChatMessageDelegate(ChatMessagesModel *model, ChatPictureCache *pictures, QObject *parent = nullptr);

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    ChatBubbleLayout layoutFor(int row, int width) const;
    // Sizes are kept per row for one width; a new width or a reset forgets them.
    void forgetSizes() const { m_sizes.clear(); }
    void setRowWidth(int width) const;

private:
    ChatMessagesModel *m_model;
    ChatPictureCache *m_pictures;
    mutable QHash<int, int> m_sizes;
    mutable int m_width = 0;
};

// The conversation's list: bubbles laid out for the viewport's width.
class ChatMessagesView : public QListView {
    Q_OBJECT
public:
    ChatMessagesView(ChatMessagesModel *model, QWidget *parent = nullptr);
    ChatMessageDelegate *bubbles() const { return m_delegate; }

Q_SIGNALS:
    // A press on a picture's or a file's bubble.
    void pictureOpened(const QString &address);
    void fileOpened(const QString &address);
    // A press on one's own message that was not sent: on its text bubble or
    // on its line "Não enviada".
    void resendRequested(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // What a press on a message's bubble (or on its time line) does.
    void act(int row, bool onBubble);
    bool isUnsent(int row) const;

    ChatMessagesModel *m_model;
    ChatPictureCache *m_pictures;
    ChatMessageDelegate *m_delegate;
};
