#pragma once

#include "controllers/load.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <utility>

// What one thing a controller loads stands at: its state, its value, the
// text form of its last failure and the generation of its loads. The load
// tail every controller shared is written here once:
//
//     // in the controller: Loadable<QList<Item>> m_items;
//     //                    using State = Load::State;
//     //                    State state() const { return m_items.state(); }
//     //                    const QString &error() const { return m_items.error(); }
//     QCoro::Task<> ItemsController::load()
//     {
//         m_items.begin();
//         Q_EMIT changed();
//         auto loading = m_items.load(this, m_service.fetchItems());
//         if (!co_await std::move(loading))   // gone, or a later load took over
//             co_return;
//         Q_EMIT changed();                   // Loaded (or Empty), or Failed
//     }
//
// Each load started through load() is the latest: one a later load
// overtook changes nothing. What was loaded stays through a new load and
// goes at a failure, unless the holder was made to keep it
// (Load::OnFailure::Keep). A holder made with Load::Empties::Told says
// Empty instead of Loaded for a value with nothing in it.
namespace Load {

enum class State { Idle, Loading, Failed, Empty, Loaded };

// Whether a failure keeps what the load before it brought.
enum class OnFailure { Clear, Keep };
// Whether a loaded value with nothing in it is told apart (State::Empty).
enum class Empties { Loaded, Told };

} // namespace Load

template<typename T>
class Loadable {
public:
    using State = Load::State;

    explicit Loadable(State initial = State::Loading, Load::OnFailure onFailure = Load::OnFailure::Clear,
                      Load::Empties empties = Load::Empties::Loaded)
        : m_state(initial), m_onFailure(onFailure), m_empties(empties)
    {
    }

    State state() const { return m_state; }
    bool isLoading() const { return m_state == State::Loading; }
    bool hasFailed() const { return m_state == State::Failed; }
    // Loaded, or loaded with nothing in it.
    bool isLoaded() const { return m_state == State::Loaded || m_state == State::Empty; }
    const T &value() const { return m_value; }
    // For a change made in place to what was loaded (an edit the backend took).
    T &value() { return m_value; }
    // The text form of the last failure; empty unless Failed.
    const QString &error() const { return m_error; }

    // A load is under way (its outcome comes through load(), set() or fail()).
    void begin()
    {
        m_state = State::Loading;
        m_error.clear();
    }
    // Awaits `task` as the latest load of this holder, a member of `owner`,
    // and keeps its outcome. False when `owner` is gone or a later load
    // started meanwhile: nothing changed then.
    template<typename Owner>
    QCoro::Task<bool> load(Owner *owner, QCoro::Task<T> task)
    {
        QPointer<Owner> self(owner);
        const int generation = m_loads.next();
        Load::Outcome<T> outcome = co_await Load::attempt(std::move(task));
        // The holder lives in the owner: it is read only once the owner is
        // known to be alive.
        if (!self || !m_loads.isLatest(generation))
            co_return false;
        if (outcome.failed())
            fail(std::move(outcome.error));
        else
            set(std::move(*outcome.value));
        co_return true;
    }
    void set(T value)
    {
        m_value = std::move(value);
        m_error.clear();
        m_state = m_empties == Load::Empties::Told && isEmptyValue(m_value) ? State::Empty : State::Loaded;
    }
    void fail(QString error)
    {
        if (m_onFailure == Load::OnFailure::Clear)
            m_value = T();
        m_error = std::move(error);
        m_state = State::Failed;
    }
    // Back to nothing loaded (a choice was cleared); a load under way is
    // no longer wanted.
    void reset(State state = State::Idle)
    {
        m_loads.dropPending();
        m_value = T();
        m_error.clear();
        m_state = state;
    }
    // A load under way is no longer wanted; what stands stays.
    void dropPending() { m_loads.dropPending(); }

private:
    static bool isEmptyValue(const T &value)
    {
        if constexpr (requires { value.isEmpty(); })
            return value.isEmpty();
        else if constexpr (requires { value.empty(); })
            return value.empty();
        else
            return false;
    }

    State m_state;
    Load::OnFailure m_onFailure;
    Load::Empties m_empties;
    T m_value{};
    QString m_error;
    Load::Generations m_loads;
};
