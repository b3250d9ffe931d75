/*
 * Writes messages to the socket and reports the end of each one once. write() records the local
 * id, and the socket's callbacks, takeEcho() and settleAll() all lead to settle(), where the first
 * to arrive removes the record and later ones find nothing. Group messages also wait in a list per
 * conversation for their echo.
 */
#include "controllers/chat/chat_send_queue.h"

#include "services/socket_io_client.h"

#include <QPointer>

#include <algorithm>

void ChatSendQueue::write(SocketIoClient *socket, Key key, const ChatContact &recipient, const ChatMessage &message)
{
    // A group sends its messages back to every member, the sender included.
    if (recipient.isGroup())
        m_echoes[key.hash()].append({message.text, message.type, message.localId});
    m_sending.insert(message.localId, key);
    // The callbacks may run after the queue is gone, so they hold a guarded pointer.
    QPointer<ChatSendQueue> self(this);
    const qint64 localId = message.localId;
    socket->emitEvent(
        QStringLiteral("send_message"),
        Json{{"recipient_id", recipient.id},
             {"recipient_type", recipient.type.toStdString()},
             {"text", message.text.toStdString()},
             {"type", message.type.toStdString()},
             {"file_name", message.fileName ? Json(message.fileName->toStdString()) : Json(nullptr)}},
        [self, localId](const Json &) {
            if (self)
                self->settle(localId, true);
        },
        [self, localId] {
            if (self)
                self->settle(localId, false);
        });
}

void ChatSendQueue::settleAll(bool sent)
{
    // keys() returns a copy, so settle() can erase from m_sending during the loop.
    for (const qint64 localId : m_sending.keys())
        settle(localId, sent);
}

bool ChatSendQueue::takeEcho(Key key, const ChatMessage &message)
{
    auto echoes = m_echoes.find(key.hash());
    if (echoes == m_echoes.end())
        return false;
    const auto at = std::find_if(echoes->begin(), echoes->end(), [&](const Echo &echo) {
        return echo.text == message.text && echo.type == message.type;
    });
    if (at == echoes->end())
        return false;
    const qint64 localId = at->localId;
    echoes->erase(at);
    // An acknowledgement may have settled it already; the echo is still consumed and reported as
    // one.
    settle(localId, true);
    return true;
}

void ChatSendQueue::settle(qint64 localId, bool sent)
{
    const auto it = m_sending.find(localId);
    if (it == m_sending.end())
        return;   // already settled
    const Key key = *it;
    m_sending.erase(it);
    if (!sent) {
        // No echo will come for it on this connection.
        auto echoes = m_echoes.find(key.hash());
        if (echoes != m_echoes.end())
            echoes->removeIf([localId](const Echo &echo) { return echo.localId == localId; });
    }
    // Emitted after the removal, so a slot that calls back finds the message already settled.
    Q_EMIT settled(key, localId, sent);
}
