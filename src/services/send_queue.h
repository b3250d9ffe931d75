#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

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
//
// A lane is a queue of the process known by a key (the checklist keeps one
// per item): whoever names the same key, from whichever object, gets the
// same queue while it has writes queued or under way, so the order holds
// across the client instances and screens that made them.
//
//     SendQueue::lane(key)->push(...);
//     SendQueue::pendingIn(key);   // 0 once the lane has nothing left
class SendQueue : public std::enable_shared_from_this<SendQueue> {
public:
    using Send = std::function<QCoro::Task<void>()>;
    using Done = std::function<void(std::exception_ptr failure)>;

    static std::shared_ptr<SendQueue> create();
    // The lane of `key`: the queue under way for that key, or a new one when
    // there is none (its earlier writes all ended and nobody holds it).
    static std::shared_ptr<SendQueue> lane(const QString &key);
    // Writes queued or under way in the lane of `key`; 0 when there is none.
    static int pendingIn(const QString &key);

    ~SendQueue();

    void push(Send send, QObject *context = nullptr, Done done = {});
    // Writes queued or under way. While a write's `done` runs, that write no
    // longer counts: a later one that still does has the last word.
    int pending() const { return int(m_waiting.size()) + (m_sending ? 1 : 0); }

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
    bool m_running = false;   // a drain is under way
    bool m_sending = false;   // a write awaits its reply
    bool m_isLane = false;
    QString m_laneKey;
};
