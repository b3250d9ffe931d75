#pragma once

#include "models/chat/chat_model.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

class SocketIoClient;

// A chat conversation: its contact's type and id (a person and a group may
// share an id).
struct ChatConversationKey {
    bool group = false;
    int id = 0;

    bool operator==(const ChatConversationKey &) const = default;
    qint64 hash() const { return (qint64(group) << 32) | quint32(id); }
};

// One's own chat messages on their way, each named by its local id (given
// by ChatOutbox). One written to the live channel is under way until the
// channel has taken it (the server acknowledges it, its echo comes back from
// a group, or a server heartbeat arrives once everything has left the
// client) or the connection ended before any of those. Each end is told
// once, through settled().
//
//     queue.write(socket, key, recipient, message);   // "send_message"
//     connect(&queue, &ChatSendQueue::settled, this, &Chat::markDelivery);
class ChatSendQueue : public QObject {
    Q_OBJECT
public:
    using Key = ChatConversationKey;

    explicit ChatSendQueue(QObject *parent = nullptr) : QObject(parent) {}

    // Writes `message` (one's own, in the conversation `key`) to `socket`,
    // which is connected, for `recipient`.
    void write(SocketIoClient *socket, Key key, const ChatContact &recipient, const ChatMessage &message);
    // Every message under way ends: taken by the channel (a heartbeat after
    // everything left the client), or not (the connection is dropped).
    void settleAll(bool sent);
    // One's own `message` arrived in the conversation `key`: true when it is
    // the echo of a group message under way, which the channel has taken.
    bool takeEcho(Key key, const ChatMessage &message);

Q_SIGNALS:
    // The message's sending ended: taken by the channel, or not.
    void settled(ChatConversationKey key, qint64 localId, bool sent);

private:
    void settle(qint64 localId, bool sent);

    struct Echo {
        QString text;
        QString type;
        qint64 localId = 0;
    };
    // Own group messages sent here and not yet seen coming back.
    QHash<qint64, QList<Echo>> m_echoes;
    // Own messages written to the channel and not yet taken: their conversation.
    QHash<qint64, Key> m_sending;
};
