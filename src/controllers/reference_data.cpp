#include "controllers/reference_data.h"

#include "utils/api_constants.h"

ReferenceData::ReferenceData(QObject *parent) : QObject(parent), m_api(ApiConstants::baseUrl()) {}

QCoro::Task<> ReferenceData::reloadDoctors()
{
    return load(&ReferenceData::m_doctors, &ApiService::fetchMedicos, &ReferenceData::doctorsSettled);
}

QCoro::Task<> ReferenceData::reloadUnits()
{
    return load(&ReferenceData::m_units, &ApiService::fetchUnidades, &ReferenceData::unitsSettled);
}

template<typename T>
QCoro::Task<> ReferenceData::load(Slot<T> ReferenceData::*slot, QCoro::Task<QList<T>> (ApiService::*fetch)() const,
                                  void (ReferenceData::*settled)())
{
    Slot<T> &loading = this->*slot;
    loading.state = State::Loading;
    loading.error.clear();
    // The client is copied: the request outlives a loader destroyed meanwhile.
    const ApiService api = m_api;
    auto fetching = Load::latest(this, loading.loads, (api.*fetch)());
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
