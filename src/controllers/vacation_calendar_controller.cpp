#include "controllers/vacation_calendar_controller.h"

#include <QCoroTimer>

#include <chrono>

VacationCalendarController::VacationCalendarController(QDate today, QObject *parent)
    : QObject(parent), m_selected(today), m_focused(today)
{
}

void VacationCalendarController::load()
{
    // A load under way whose reply is in waits no longer for its index.
    ++m_indexRuns;
    m_state = State::Loading;
    m_error.clear();
    Q_EMIT changed();
    run();
}

QCoro::Task<> VacationCalendarController::run()
{
    auto loading = Load::latest(this, m_loads, m_service.fetchVacations());
    auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    // The day index of thousands of vacations on a later turn of the event
    // loop, not in the one that read the reply; a load started meanwhile
    // takes over.
    const int run = ++m_indexRuns;
    QPointer<VacationCalendarController> self(this);
    auto turn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(turn);
    if (!self || run != m_indexRuns)
        co_return;
    if (outcome->failed()) {
        // Shown in place of the calendar ("Erro: …").
        m_error = outcome->error;
        m_index = VacationDayIndex();
        m_state = State::Failed;
    } else {
        // Thousands of vacations take a few turns: a slice each, so that no
        // turn holds the window (the calendar shows its progress meanwhile).
        VacationDayIndex index(std::move(*outcome->value), VacationDayIndex::Deferred{});
        while (!index.indexMore(indexSlice)) {
            auto next = QCoro::sleepFor(std::chrono::milliseconds(0));
            co_await std::move(next);
            if (!self || run != m_indexRuns)
                co_return;
        }
        m_index = std::move(index);
        m_state = State::Loaded;
    }
    Q_EMIT changed();
}

bool VacationCalendarController::selectDay(QDate day)
{
    if (day == m_selected)
        return false;
    m_selected = day;
    m_focused = day;
    Q_EMIT changed();
    return true;
}
