#include "services/send_queue.h"

#include <QHash>

namespace {

// The lanes under way. A lane is held by its pending writes (and whoever
// keeps it), never by this map, so it goes once its last write ended.
QHash<QString, std::weak_ptr<SendQueue>> &lanes()
{
    static QHash<QString, std::weak_ptr<SendQueue>> map;
    return map;
}

} // namespace

std::shared_ptr<SendQueue> SendQueue::create() { return std::shared_ptr<SendQueue>(new SendQueue); }

std::shared_ptr<SendQueue> SendQueue::lane(const QString &key)
{
    if (std::shared_ptr<SendQueue> queue = lanes().value(key).lock())
        return queue;
    std::shared_ptr<SendQueue> queue = create();
    queue->m_isLane = true;
    queue->m_laneKey = key;
    lanes().insert(key, queue);
    return queue;
}

int SendQueue::pendingIn(const QString &key)
{
    const std::shared_ptr<SendQueue> queue = lanes().value(key).lock();
    return queue ? queue->pending() : 0;
}

SendQueue::~SendQueue()
{
    if (!m_isLane)
        return;
    // A new lane of the same key may only exist once this one expired.
    const auto it = lanes().constFind(m_laneKey);
    if (it != lanes().cend() && it->expired())
        lanes().erase(it);
}

void SendQueue::push(Send send, QObject *context, Done done)
{
    m_waiting.push_back(Entry{std::move(send), context, context != nullptr, std::move(done)});
    if (!m_running) {
        m_running = true;
        drain(shared_from_this());
    }
}

QCoro::Task<> SendQueue::drain(std::shared_ptr<SendQueue> queue)
{
    while (!queue->m_waiting.empty()) {
        Entry entry = std::move(queue->m_waiting.front());
        queue->m_waiting.pop_front();
        queue->m_sending = true;
        std::exception_ptr failure;
        try {
            QCoro::Task<void> sending = entry.send();
            co_await std::move(sending);
        } catch (...) {
            failure = std::current_exception();
        }
        queue->m_sending = false;
        if (entry.done && (!entry.hasContext || entry.context))
            entry.done(failure);
    }
    queue->m_running = false;
}
