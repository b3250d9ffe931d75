#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <deque>
#include <exception>
#include <functional>
#include <memory>

// Writes that must reach the backend one after another, in the order they
// were made, although nobody waits for them (a new order of a list's items,
// sent after each drag). Each write starts when the previous one got its
// reply or failed; the caller goes on at once.
//
//     m_orders = SendQueue::create();
//     m_orders->push([service, positions] { return service.updateItemsOrder(positions); },
//                    this, [this](std::exception_ptr failure) { failure ? undo() : confirm(); });
//
// `send` is called when the write's turn comes and must not be a coroutine
// lambda with captures: let it call a named coroutine that takes its values by
// value. `done` gets the failure (or none) and runs only while `context`
// lives. The queue keeps itself alive until its last write ended, so writes
// pushed by a screen that closed meanwhile still go out in their order.
class SendQueue : public std::enable_shared_from_this<SendQueue> {
public:
    using Send = std::function<QCoro::Task<void>()>;
    using Done = std::function<void(std::exception_ptr failure)>;

    static std::shared_ptr<SendQueue> create();

    void push(Send send, QObject *context = nullptr, Done done = {});
    // Writes queued or under way.
    int pending() const { return int(m_waiting.size()) + (m_running ? 1 : 0); }

private:
    SendQueue() = default;

    struct Entry {
        Send send;
        QPointer<QObject> context;
        bool hasContext = false;
        Done done;
    };

    static QCoro::Task<> drain(std::shared_ptr<SendQueue> queue);

    std::deque<Entry> m_waiting;
    bool m_running = false;
};
