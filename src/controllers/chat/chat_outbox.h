#pragma once

#include "controllers/chat/chat_send_queue.h"
#include "models/chat/chat_model.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The chat messages the signed-in user wrote in this application during the
// run, in the order written: those the channel has not taken (kept with
// their text, to be sent again, also across a new sign-in of the same user),
// and those taken lately, while a history may still have to tell them from
// the others. Kept in memory only. A sign-in of another user drops it all.
//
//     outbox.signIn(userId);                                     // another user: all gone
//     const ChatMessage m = outbox.add(key, userId, text, type, fileName);   // Sending
//     outbox.setDelivery(m.localId, ChatMessage::Delivery::NotSent);
//     const QList<ChatMessage> stillUnsent = outbox.reconcile(key, history);
//
// The backend gives a message no id the client knows, and a message taken
// while the channel was failing (a frozen server reads it when it thaws) may
// be stored though the client counted it lost. A history tells: an entry of
// the same sender, text, type and file name stands for a message written
// here when the server stored it after it was written, that is after every
// entry of the conversation seen here by then (newestSeen) and not before
// the moment it was written, give or take the clocks' difference
// (clockSlackMs). A message the channel took was stored before it was taken
// (with that slack). Each entry stands for one message at most: those
// already found in a history take theirs first, then those the channel took,
// then the others, each in the order written and the earliest entry that
// fits. A message no entry stands for stays unsent: in doubt, the message
// is shown once too often rather than lost.
class ChatOutbox {
public:
    using Key = ChatConversationKey;
    // How far the server's clock may be behind the client's.
    static constexpr qint64 clockSlackMs = 2 * 60 * 1000;

    // A user signed in: what another user wrote is dropped. What the same
    // user had on its way when the last chat closed is no longer on its way:
    // not sent.
    void signIn(int userId);
    std::optional<int> userId() const { return m_userId; }

    // A message of one's own, in the conversation `key`, written now:
    // Sending, unread, with a local id of its own in the run.
    ChatMessage add(Key key, int senderId, const QString &text, const QString &type,
                    const std::optional<QString> &fileName);
    // How far the message `localId` got. One a history already holds stays
    // sent, whatever its channel says later.
    void setDelivery(qint64 localId, ChatMessage::Delivery delivery);
    // The server stored an entry of `key` at `time` (an event or a history
    // shown here): messages written from now on were stored after it.
    void sawServerTime(Key key, const QDateTime &time);

    // One's own messages of `key` not taken by the channel, in the order
    // written.
    QList<ChatMessage> unsent(Key key) const;
    // The history of `key` arrived: the unsent messages it holds are sent
    // (the history shows them); those it does not hold are returned, in the
    // order written.
    QList<ChatMessage> reconcile(Key key, const QList<ChatMessage> &history);

private:
    struct Entry {
        Key key;
        ChatMessage message;
        std::optional<QDateTime> newestSeen;   // of the conversation, when it was written
        std::optional<QDateTime> takenAt;      // when the channel took it
        std::optional<QDateTime> storedAt;     // its history entry's time, once found
    };
    // Whether the server may have stored `entry` at `time`.
    static bool storedAfterWriting(const Entry &entry, const QDateTime &time);
    // The latest time a history entry `entry` may claim has.
    static QDateTime reach(const Entry &entry);
    // Drops the taken messages of `key` that no history entry could be
    // mistaken for any more.
    void prune(Key key);

    std::optional<int> m_userId;
    QList<Entry> m_entries;
    QHash<qint64, QDateTime> m_newestSeen;   // per conversation
    qint64 m_lastLocalId = 0;
};
