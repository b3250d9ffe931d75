/*
 * Loads the schedules and the shift changes as one result: runLoad() starts both reads, then
 * stores both sets or just an error text. After shareFirstLoad() the next load takes its reads
 * from the shared source; later loads ask the service.
 */
#include "controllers/escala_view_controller.h"

#include "controllers/shared_reads.h"
#include "utils/api_constants.h"

#include <utility>

namespace {

struct ViewData {
    ScheduleSet schedules;
    ShiftChangeSet shiftChanges;
};

// Both requests are under way before either is awaited; a failure of the
// schedules ends the read at once.
QCoro::Task<ViewData> readBoth(QCoro::Task<ScheduleSet> schedulesTask, QCoro::Task<ShiftChangeSet> changesTask)
{
    ViewData data;
    data.schedules = co_await std::move(schedulesTask);
    data.shiftChanges = co_await std::move(changesTask);
    co_return data;
}

} // namespace

EscalaViewController::EscalaViewController(QObject *parent)
    : QObject(parent), m_service(ApiConstants::baseUrl())
{
}

void EscalaViewController::load() { runLoad(); }

QCoro::Task<> EscalaViewController::runLoad()
{
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    // Taking the pointer and clearing it in one step limits it to a single load, so a reload asks
    // the backend again.
    SharedReads *shared = std::exchange(m_shared, nullptr);
    QCoro::Task<ScheduleSet> schedules = shared ? shared->schedules() : m_service.fetchSchedules();
    QCoro::Task<ShiftChangeSet> changes = shared ? shared->shiftChanges() : m_service.fetchShiftChanges();
    auto loading = Load::latest(this, m_loads, readBoth(std::move(schedules), std::move(changes)));
    auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    // A failed load leaves the sets of an earlier one in place beside the error, even when only
    // one of the two reads failed.
    if (outcome->failed()) {
        m_error = QStringLiteral("Erro ao carregar dados: ") + outcome->error;
    } else {
        m_schedules = std::move(outcome->value->schedules);
        m_shiftChanges = std::move(outcome->value->shiftChanges);
    }
    m_loading = false;
    Q_EMIT changed();
}

void EscalaViewController::shareFirstLoad(SharedReads *reads) { m_shared = reads; }
