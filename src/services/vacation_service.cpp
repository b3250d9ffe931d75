#include "services/vacation_service.h"

#include "models/local_zone.h"

#include "services/auth_service.h"

QCoro::Task<QList<VacationEntry>> VacationService::fetchVacations(std::optional<int> departmentId,
                                                                  std::optional<int> year) const
{
    auto loading = AuthService::getFerias(departmentId, year);
    const QList<Json> list = co_await std::move(loading);
    // Read after the request step: the local zone looked up once for the
    // whole list, as that step does for the replies it reads.
    const LocalZone zone;
    QList<VacationEntry> entries;
    entries.reserve(list.size());
    for (const Json &json : list)
        entries.append(VacationEntry::fromJson(json));
    co_return entries;
}

QCoro::Task<VacationEntry> VacationService::createVacationRequest(int userId, QDate start, QDate end,
                                                                  QString observations) const
{
    // A null QString is still a text here: the backend gets "" and never null.
    std::optional<QString> text(observations.isNull() ? QString(QLatin1String("")) : std::move(observations));
    auto sending = AuthService::createFeriasRequest(userId, VacationDates::toIso(start), VacationDates::toIso(end),
                                                    std::move(text));
    const Json reply = co_await std::move(sending);
    co_return VacationEntry::fromJson(reply);
}

QCoro::Task<> VacationService::updateVacationStatus(int id, QString status) const
{
    auto sending = AuthService::updateFeriasStatus(id, std::move(status));
    co_await std::move(sending);
}

QCoro::Task<> VacationService::updateVacationRequest(int id, QDate start, QDate end) const
{
    auto sending = AuthService::updateFeriasRequest(id, VacationDates::toIso(start), VacationDates::toIso(end));
    co_await std::move(sending);
}
