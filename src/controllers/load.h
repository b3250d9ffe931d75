#pragma once

#include "utils/errors.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

// The tail every controller load shares: await the client's task, turn a
// failure into its text form (errorText), and hand the outcome over only
// while the controller still exists and, for a load it repeats, only when
// no later load has started meanwhile.
//
//     // in the controller: Load::Generations m_loads;
//     QCoro::Task<> ItemsController::load()
//     {
//         m_state = State::Loading;
//         Q_EMIT changed();
//         auto loading = Load::latest(this, m_loads, m_service.fetchItems());
//         const auto outcome = co_await std::move(loading);
//         if (!outcome)          // the controller is gone, or a later load took over
//             co_return;
//         if (outcome->failed()) { m_error = outcome->error; m_state = State::Failed; }
//         else { m_items = *outcome->value; m_state = State::Loaded; }
//         Q_EMIT changed();
//     }
//
// (The task is taken into a named local before it is awaited: GCC 12
// mishandles some temporaries inside a co_await expression.)
//
// Load::run is the same without the generation (a write, a one-off load).
// A task without a value gives Outcome<Load::Done>.
namespace Load {

struct Done {};

// What a finished task gave: its value, or the text form of its failure.
template<typename T>
struct Outcome {
    std::optional<T> value;
    QString error;

    bool failed() const { return !value.has_value(); }
};

// The loads of one kind a controller repeats: each takes the next
// generation, and only the latest one is still wanted.
class Generations {
public:
    int next() { return ++m_current; }
    bool isLatest(int generation) const { return generation == m_current; }
    // Whatever is under way is no longer wanted (the owner moved on).
    void dropPending() { ++m_current; }

private:
    int m_current = 0;
};

// Awaits `task`; a failure becomes its text form.
template<typename T>
QCoro::Task<Outcome<T>> attempt(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        outcome.value = co_await std::move(task);
    } catch (const std::exception &e) {
        outcome.error = errorText(e);
    }
    co_return outcome;
}

inline QCoro::Task<Outcome<Done>> attempt(QCoro::Task<> task)
{
    Outcome<Done> outcome;
    try {
        co_await std::move(task);
        outcome.value = Done{};
    } catch (const std::exception &e) {
        outcome.error = errorText(e);
    }
    co_return outcome;
}

// The outcome of `task`, or no value when `owner` is gone meanwhile.
template<typename Owner, typename T>
QCoro::Task<std::optional<Outcome<T>>> run(Owner *owner, QCoro::Task<T> task)
{
    QPointer<Owner> self(owner);
    Outcome<T> outcome = co_await attempt(std::move(task));
    if (!self)
        co_return std::nullopt;
    co_return std::optional<Outcome<T>>(std::move(outcome));
}

template<typename Owner>
QCoro::Task<std::optional<Outcome<Done>>> run(Owner *owner, QCoro::Task<> task)
{
    QPointer<Owner> self(owner);
    Outcome<Done> outcome = co_await attempt(std::move(task));
    if (!self)
        co_return std::nullopt;
    co_return std::optional<Outcome<Done>>(std::move(outcome));
}

// The outcome of `task` started as the latest load of `loads` (a member of
// `owner`), or no value when `owner` is gone or a later load started
// meanwhile.
template<typename Owner, typename T>
QCoro::Task<std::optional<Outcome<T>>> latest(Owner *owner, Generations &loads, QCoro::Task<T> task)
{
    QPointer<Owner> self(owner);
    const int generation = loads.next();
    Outcome<T> outcome = co_await attempt(std::move(task));
    // `loads` lives in the owner: it is read only once the owner is known
    // to be alive.
    if (!self || !loads.isLatest(generation))
        co_return std::nullopt;
    co_return std::optional<Outcome<T>>(std::move(outcome));
}

template<typename Owner>
QCoro::Task<std::optional<Outcome<Done>>> latest(Owner *owner, Generations &loads, QCoro::Task<> task)
{
    QPointer<Owner> self(owner);
    const int generation = loads.next();
    Outcome<Done> outcome = co_await attempt(std::move(task));
    if (!self || !loads.isLatest(generation))
        co_return std::nullopt;
    co_return std::optional<Outcome<Done>>(std::move(outcome));
}

} // namespace Load
