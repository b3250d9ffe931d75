/*
 * Loads the schedules and the swap records as one result. load() starts runLoad(), which sends
 * both requests, joins them through readBoth() and hands the joined task to m_data, where
 * message() and the getters read the outcome. Views hear changed() once when a load begins and
 * again when it lands.
 */
#include "controllers/schedule/escala_view_controller.h"

#include "controllers/shared_reads.h"
#include "utils/api_constants.h"

#include <utility>

EscalaViewController::EscalaViewController(QObject *parent)
    : QObject(parent), m_service(ApiConstants::baseUrl())
{
}

std::optional<QString> EscalaViewController::message() const
{
    if (!m_data.hasFailed())
        return std::nullopt;
    return QStringLiteral("Erro ao carregar dados: ") + m_data.error();
}

// Both requests are under way before either is awaited; a failure of the
// schedules ends the read at once.
QCoro::Task<EscalaViewController::Data> EscalaViewController::readBoth(QCoro::Task<ScheduleSet> schedulesTask,
                                                                       QCoro::Task<ShiftChangeSet> changesTask)
{
    Data data;
    data.schedules = co_await std::move(schedulesTask);
    data.shiftChanges = co_await std::move(changesTask);
    co_return data;
}

void EscalaViewController::load() { runLoad(); }

QCoro::Task<> EscalaViewController::runLoad()
{
    m_data.begin();
    Q_EMIT changed();
    // Emptying m_shared here limits the shared source to a single load. If that object was
    // destroyed in the meantime, the QPointer gives null and the service is asked instead.
    SharedReads *shared = std::exchange(m_shared, nullptr);
    QCoro::Task<ScheduleSet> schedules = shared ? shared->schedules() : m_service.fetchSchedules();
    QCoro::Task<ShiftChangeSet> changes = shared ? shared->shiftChanges() : m_service.fetchShiftChanges();
    auto loading = m_data.load(this, readBoth(std::move(schedules), std::move(changes)));
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

void EscalaViewController::shareFirstLoad(SharedReads *reads) { m_shared = reads; }
