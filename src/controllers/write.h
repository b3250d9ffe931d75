#pragma once

#include "controllers/feedback.h"
#include "controllers/load.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The tail every controller write shares, written once: await the client's
// task and, while the controller still exists, put its own state right (a
// busy flag down), tell a failure as the controller's prefix and the
// error's text form, tell the success text, and say whether the write was
// taken. The caller then reloads, closes or tells what follows.
//
//     // in the controller: Q_SIGNALS: void feedback(const Feedback &message);
//     QCoro::Task<> ItemsController::runDelete(int id)
//     {
//         auto deleting = Load::write(this, m_service.deleteItem(id),
//                                     {.failure = QStringLiteral("Erro ao excluir: "),
//                                      .success = QStringLiteral("Item excluído com sucesso!")},
//                                     [this] { setDeleting(false); });
//         if (co_await std::move(deleting))   // taken
//             reload();
//     }
//
// Once the controller is gone nothing is settled or told, and the write
// reads as not taken and not refused: the caller touches nothing of `this`.
// The order is always: settle, then the failure or the success text, then
// whatever the caller does.
namespace Load {

// What a write tells: a failure as `failure` followed by the error's text
// form (red, unless `failureKind` says otherwise); the success text in
// green when there is one.
struct Told {
    QString failure;
    QString success = {};
    Feedback::Kind failureKind = Feedback::Error;
};

// How a write ended: taken (with the value its task gave), refused (told
// already), or unanswered because its controller is gone (nothing told).
template<typename T>
struct Written {
    enum class End { OwnerGone, Refused, Taken };

    End end = End::OwnerGone;
    std::optional<T> value;

    explicit operator bool() const { return end == End::Taken; }
    bool refused() const { return end == End::Refused; }
    bool ownerGone() const { return end == End::OwnerGone; }
};

namespace Detail {

template<typename Owner, typename T>
Written<T> tell(Owner *owner, Outcome<T> outcome, const Told &told, const std::function<void()> &settle)
{
    if (settle)
        settle();
    Written<T> written;
    if (outcome.failed()) {
        written.end = Written<T>::End::Refused;
        Q_EMIT owner->feedback(Feedback{told.failure + outcome.error, told.failureKind});
        return written;
    }
    written.end = Written<T>::End::Taken;
    written.value = std::move(outcome.value);
    if (!told.success.isEmpty())
        Q_EMIT owner->feedback(Feedback{told.success, Feedback::Success});
    return written;
}

} // namespace Detail

// Awaits the write `task` of `owner` (a controller with a `feedback`
// signal); `settle` runs first of all once it ended, while `owner` lives.
template<typename Owner, typename T>
QCoro::Task<Written<T>> write(Owner *owner, QCoro::Task<T> task, Told told, std::function<void()> settle = {})
{
    QPointer<Owner> self(owner);
    Outcome<T> outcome = co_await attempt(std::move(task));
    if (!self)
        co_return Written<T>{};
    co_return Detail::tell(owner, std::move(outcome), told, settle);
}

template<typename Owner>
QCoro::Task<Written<Done>> write(Owner *owner, QCoro::Task<> task, Told told, std::function<void()> settle = {})
{
    QPointer<Owner> self(owner);
    Outcome<Done> outcome = co_await attempt(std::move(task));
    if (!self)
        co_return Written<Done>{};
    co_return Detail::tell(owner, std::move(outcome), told, settle);
}

} // namespace Load
