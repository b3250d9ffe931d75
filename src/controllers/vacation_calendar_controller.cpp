#include "controllers/vacation_calendar_controller.h"

VacationCalendarController::VacationCalendarController(QDate today, QObject *parent)
    : QObject(parent), m_selected(today), m_focused(today)
{
}

void VacationCalendarController::load()
{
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
    if (outcome->failed()) {
        // Shown in place of the calendar ("Erro: …").
        m_error = outcome->error;
        m_index = VacationDayIndex();
        m_state = State::Failed;
    } else {
        m_index = VacationDayIndex(std::move(*outcome->value));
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
