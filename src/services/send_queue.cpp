#include "services/send_queue.h"

std::shared_ptr<SendQueue> SendQueue::create() { return std::shared_ptr<SendQueue>(new SendQueue); }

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
        std::exception_ptr failure;
        try {
            co_await entry.send();
        } catch (...) {
            failure = std::current_exception();
        }
        if (entry.done && (!entry.hasContext || entry.context))
            entry.done(failure);
    }
    queue->m_running = false;
}
