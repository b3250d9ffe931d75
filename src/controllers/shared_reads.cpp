/*
 * Lets several callers share one request for each kind of data. The first call of share() sends
 * the request and keeps its future in the slot; later calls wait on that same future, whether the
 * reply is still due or already there. After close() each call sends a request of its own.
 */
#include "controllers/shared_reads.h"

#include "services/api_service.h"
#include "services/home/birthday_service.h"
#include "services/convenio_service.h"
#include "services/schedule/escala_medica_service.h"
#include "utils/api_constants.h"

#include <QCoroFuture>
#include <QPromise>

#include <exception>
#include <memory>

namespace {

// Runs the request and hands its reply (or its failure) to every future of
// the promise.
template<typename T>
QCoro::Task<> fulfil(std::shared_ptr<QPromise<T>> promise, QCoro::Task<T> request)
{
    try {
        T value = co_await std::move(request);
        promise->addResult(std::move(value));
    } catch (...) {
        promise->setException(std::current_exception());
    }
    // Needed after a reply and after a failure alike, as the waiting futures complete only with
    // it.
    promise->finish();
}

template<typename T>
QCoro::Task<T> awaitRead(QFuture<T> read)
{
    // The reply, or the request's failure thrown again.
    co_return co_await read;
}

} // namespace

SharedReads::SharedReads(QObject *parent) : QObject(parent) {}

// Drops only the slots' futures. A request under way still answers those already waiting, because
// fulfil() holds the promise itself.
void SharedReads::close()
{
    m_open = false;
    m_schedules.reset();
    m_shiftChanges.reset();
    m_birthdays.reset();
    m_units.reset();
    m_priceRows.reset();
}

template<typename T, typename Fetch>
QCoro::Task<T> SharedReads::share(Slot<T> &slot, Fetch fetch)
{
    if (m_open && slot)
        return awaitRead(*slot);
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> read = promise->future();
    ++m_sent;
    // Nobody awaits this task: it starts at once and runs on by itself, with the shared pointer
    // keeping the promise alive until the reply.
    fulfil(promise, fetch());
    if (m_open)
        slot = read;
    return awaitRead(read);
}

QCoro::Task<ScheduleSet> SharedReads::schedules()
{
    return share(m_schedules, [] { return EscalaMedicaService(ApiConstants::baseUrl()).fetchSchedules(); });
}

QCoro::Task<ShiftChangeSet> SharedReads::shiftChanges()
{
    return share(m_shiftChanges, [] { return EscalaMedicaService(ApiConstants::baseUrl()).fetchShiftChanges(); });
}

QCoro::Task<QList<Birthday>> SharedReads::birthdays()
{
    return share(m_birthdays, [] { return BirthdayService().fetchBirthdays(); });
}

QCoro::Task<QList<Unidade>> SharedReads::units()
{
    return share(m_units, [] { return ApiService(ApiConstants::baseUrl()).fetchUnidades(); });
}

QCoro::Task<QList<ProcedimentoDesconto>> SharedReads::priceRows()
{
    return share(m_priceRows, [] { return ConvenioService(ApiConstants::baseUrl()).fetchProcedimentosDesconto(); });
}
