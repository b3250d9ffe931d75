/*
 * Keeps the user's own messages in writing order and works out from each history which of them the
 * server has stored. add() stamps an entry with the newest server time seen in its conversation,
 * setDelivery() records what the channel reports, and reconcile() pairs entries with history rows
 * and returns what is still unsent. These steps share m_newestSeen: it bounds the matches of
 * entries added later, and moving it forward lets prune() drop settled ones.
 */
#include "controllers/chat/chat_outbox.h"

#include <algorithm>
#include <utility>

namespace {

using Delivery = ChatMessage::Delivery;

// Compares content only, since a history row has no local id to match by. Two identical texts
// count as the same here; times and the claimed flags in reconcile() tell them apart.
bool sameMessage(const ChatMessage &a, const ChatMessage &b)
{
    return a.senderId == b.senderId && a.text == b.text && a.type == b.type && a.fileName == b.fileName;
}

} // namespace

void ChatOutbox::signIn(int userId)
{
    // An empty m_userId differs from every id, so the first sign-in takes this branch too.
    if (m_userId != userId) {
        m_entries.clear();
        m_newestSeen.clear();
        m_userId = userId;
        return;
    }
    for (Entry &entry : m_entries)
        if (entry.message.delivery == Delivery::Sending)
            entry.message.delivery = Delivery::NotSent;
}

ChatMessage ChatOutbox::add(Key key, int senderId, const QString &text, const QString &type,
                            const std::optional<QString> &fileName)
{
    ChatMessage message;
    message.senderId = senderId;
    message.text = text;
    message.type = type;
    message.fileName = fileName;
    message.timestamp = QDateTime::currentDateTime();
    message.isRead = false;
    message.delivery = Delivery::Sending;
    // The counter survives a change of user, so a late setDelivery() for a dropped message finds
    // nothing instead of hitting a newer one.
    message.localId = ++m_lastLocalId;
    Entry entry{key, message, std::nullopt, std::nullopt, std::nullopt};
    const auto newest = m_newestSeen.constFind(key.hash());
    if (newest != m_newestSeen.constEnd())
        entry.newestSeen = *newest;
    m_entries.append(entry);
    return message;
}

void ChatOutbox::setDelivery(qint64 localId, Delivery delivery)
{
    for (Entry &entry : m_entries) {
        if (entry.message.localId != localId)
            continue;
        if (entry.storedAt)
            return;   // a history holds it: sent
        entry.message.delivery = delivery;
        if (delivery == Delivery::Sent)
            entry.takenAt = QDateTime::currentDateTime();
        return;
    }
}

void ChatOutbox::sawServerTime(Key key, const QDateTime &time)
{
    if (!time.isValid())
        return;
    // operator[] inserts an invalid time for a new conversation, hence the validity test below.
    QDateTime &newest = m_newestSeen[key.hash()];
    if (!newest.isValid() || time > newest) {
        newest = time;
        prune(key);
    }
}

QList<ChatMessage> ChatOutbox::unsent(Key key) const
{
    QList<ChatMessage> found;
    for (const Entry &entry : m_entries)
        if (entry.key == key && entry.message.delivery != Delivery::Sent)
            found.append(entry.message);
    return found;
}

bool ChatOutbox::storedAfterWriting(const Entry &entry, const QDateTime &time)
{
    // Example: written at 12:00:00 with newestSeen 11:59:30, a row of 11:59:40 fits. One of
    // 11:58:30 is within the slack but was there before, so it does not.
    return (!entry.newestSeen || time > *entry.newestSeen)
           && time >= entry.message.timestamp.addMSecs(-clockSlackMs);
}

QDateTime ChatOutbox::reach(const Entry &entry)
{
    if (entry.storedAt)
        return *entry.storedAt;
    // Taken at 12:00:05, the entry may claim rows up to 12:02:05.
    return entry.takenAt.value_or(entry.message.timestamp).addMSecs(clockSlackMs);
}

QList<ChatMessage> ChatOutbox::reconcile(Key key, const QList<ChatMessage> &history)
{
    QList<bool> claimed(history.size(), false);
    // The earliest entry not claimed yet that may stand for `entry`.
    const auto claim = [&](Entry &entry, auto fits) {
        // Rows are tried from the front, so the match is the earliest one only if the history
        // comes oldest first.
        for (qsizetype i = 0; i < history.size(); ++i) {
            if (claimed[i] || !sameMessage(history[i], entry.message) || !fits(history[i].timestamp))
                continue;
            claimed[i] = true;
            entry.storedAt = history[i].timestamp;
            return true;
        }
        return false;
    };
    const auto ofKey = [&](auto step) {
        for (Entry &entry : m_entries)
            if (entry.key == key)
                step(entry);
    };
    // Found before: their own entry again.
    ofKey([&](Entry &entry) {
        if (entry.storedAt) {
            const QDateTime stored = *entry.storedAt;
            // If this history lacks the row, storedAt stays and the message remains sent.
            claim(entry, [&](const QDateTime &time) { return time == stored; });
        }
    });
    // Taken by the channel: stored after it was written, before it was taken.
    ofKey([&](Entry &entry) {
        if (!entry.storedAt && entry.message.delivery == Delivery::Sent)
            claim(entry, [&](const QDateTime &time) { return storedAfterWriting(entry, time) && time <= reach(entry); });
    });
    // Not taken, as far as the channel told: stored at any time after it was
    // written, or not at all.
    ofKey([&](Entry &entry) {
        // Last, because this test has no upper bound. With one "ok" taken, one "ok" lost and a
        // single row, the taken one claims it and the lost one stays unsent.
        if (!entry.storedAt && entry.message.delivery != Delivery::Sent
            && claim(entry, [&](const QDateTime &time) { return storedAfterWriting(entry, time); }))
            entry.message.delivery = Delivery::Sent;
    });
    QDateTime newest;
    for (const ChatMessage &message : history)
        if (!newest.isValid() || message.timestamp > newest)
            newest = message.timestamp;
    sawServerTime(key, newest);
    // sawServerTime() prunes only when the time advances; this also covers entries matched just
    // now.
    prune(key);
    return unsent(key);
}

void ChatOutbox::prune(Key key)
{
    const auto newest = m_newestSeen.constFind(key.hash());
    if (newest == m_newestSeen.constEnd())
        return;
    // Collected beforehand, as the predicate must not scan the list that removeIf is rearranging.
    QList<Entry> unsentEntries;
    for (const Entry &entry : std::as_const(m_entries))
        if (entry.key == key && entry.message.delivery != Delivery::Sent)
            unsentEntries.append(entry);
    m_entries.removeIf([&](const Entry &entry) {
        if (entry.key != key || entry.message.delivery != Delivery::Sent)
            return false;
        // Whatever it may stand for was stored by the newest entry seen, so
        // no message written from now on is mistaken for it ...
        const QDateTime last = reach(entry);
        if (last > *newest)
            return false;
        // ... and none of the unsent ones either.
        return std::none_of(unsentEntries.begin(), unsentEntries.end(),
                            [&](const Entry &other) { return storedAfterWriting(other, last); });
    });
}
