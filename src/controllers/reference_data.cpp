#include "controllers/reference_data.h"

#include "services/errors.h"
#include "utils/api_constants.h"

#include <QPointer>

#include <optional>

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
    QPointer<ReferenceData> self(this);
    const int generation = ++(this->*slot).generation;
    (this->*slot).state = State::Loading;
    (this->*slot).error.clear();
    // The client is copied: the request outlives a loader destroyed meanwhile.
    const ApiService api = m_api;
    std::optional<QList<T>> value;
    QString failure;
    try {
        value = co_await (api.*fetch)();
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!self || generation != (this->*slot).generation)
        co_return;
    Slot<T> &target = this->*slot;
    if (value) {
        target.value = std::move(*value);
        target.state = State::Loaded;
    } else {
        target.value.clear();
        target.error = failure;
        target.state = State::Failed;
    }
    Q_EMIT (this->*settled)();
}
