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
    SharedReads *shared = std::exchange(m_shared, nullptr);
    return load(&ReferenceData::m_units, shared ? shared->units() : m_api.fetchUnidades(), &ReferenceData::unitsSettled);
}

template<typename T>
QCoro::Task<> ReferenceData::load(Slot<T> ReferenceData::*slot, QCoro::Task<QList<T>> fetch,
                                  void (ReferenceData::*settled)())
{
    Slot<T> &loading = this->*slot;
    loading.state = State::Loading;
    loading.error.clear();
    auto fetching = Load::latest(this, loading.loads, std::move(fetch));
    auto outcome = co_await std::move(fetching);
    if (!outcome)
        co_return;
    Slot<T> &target = this->*slot;
    if (outcome->failed()) {
        target.value.clear();
        target.error = outcome->error;
        target.state = State::Failed;
    } else {
        target.value = std::move(*outcome->value);
        target.state = State::Loaded;
    }
    Q_EMIT (this->*settled)();
}

void ReferenceData::shareFirstLoad(SharedReads *reads) { m_shared = reads; }
