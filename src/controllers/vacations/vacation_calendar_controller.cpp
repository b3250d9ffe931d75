#include "controllers/vacations/vacation_calendar_controller.h"

#include <QCoroTimer>

#include <chrono>

VacationCalendarController::VacationCalendarController(QDate today, QObject *parent)
    : QObject(parent), m_selected(today), m_focused(today)
{
}

void VacationCalendarController::load() { run(); }

QCoro::Task<> VacationCalendarController::run()
{
    m_index.begin();
    Q_EMIT changed();
    auto loading = m_index.load(this, fetchIndex(++m_indexRuns));
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

QCoro::Task<VacationDayIndex> VacationCalendarController::fetchIndex(int loadNumber)
{
    QPointer<VacationCalendarController> self(this);
    auto fetching = m_service.fetchVacations();
    QList<VacationEntry> entries = co_await std::move(fetching);
    // The day index of thousands of vacations on later turns of the event
    // loop, not in the one that read the reply: a slice each, so that no
    // turn holds the window (the calendar shows its progress meanwhile). A
    // load started meanwhile takes over; what this one gives is dropped.
    VacationDayIndex index(std::move(entries), VacationDayIndex::Deferred{});
    do {
        auto turn = QCoro::sleepFor(std::chrono::milliseconds(0));
        co_await std::move(turn);
        if (!self || loadNumber != m_indexRuns)
            co_return VacationDayIndex();
    } while (!index.indexMore(indexSlice));
    co_return index;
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
