/*
 * Loads the doctor and unit lists through one template, which takes the list and its settled
 * signal as member pointers and emits the signal only for a load that still counts.
 */
#include "controllers/reference_data.h"

#include "controllers/shared_reads.h"
#include "utils/api_constants.h"

#include <utility>

ReferenceData::ReferenceData(QObject *parent) : QObject(parent), m_api(ApiConstants::baseUrl()) {}

QCoro::Task<> ReferenceData::reloadDoctors()
{
    return load(&ReferenceData::m_doctors, m_api.fetchMedicos(), &ReferenceData::doctorsSettled);
}

QCoro::Task<> ReferenceData::reloadUnits()
{
    // Takes the shared reads and clears the member in one step, so only one load uses them; a null
    // pointer falls back to the backend.
    SharedReads *shared = std::exchange(m_shared, nullptr);
    return load(&ReferenceData::m_units, shared ? shared->units() : m_api.fetchUnidades(), &ReferenceData::unitsSettled);
}

template<typename T>
QCoro::Task<> ReferenceData::load(Loadable<QList<T>> ReferenceData::*list, QCoro::Task<QList<T>> fetch,
                                  void (ReferenceData::*settled)())
{
    (this->*list).begin();
    auto fetching = (this->*list).load(this, std::move(fetch));
    if (!co_await std::move(fetching))
        co_return;
    Q_EMIT (this->*settled)();
}

void ReferenceData::shareFirstLoad(SharedReads *reads) { m_shared = reads; }
