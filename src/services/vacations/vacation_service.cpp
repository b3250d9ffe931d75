#include "services/vacations/vacation_service.h"

#include "models/local_zone.h"
#include "services/http_request.h"
#include "services/request_guards.h"

#include <QUrlQuery>

namespace {

// The list: a refusal is the fixed text with the status; any other failure,
// an unreadable reply included, becomes "Erro de conexão: <text form>",
// logged first.
const Http::Endpoint kList("GET", QStringLiteral("/api/ferias"), 200,
                           Refuse::fixed(QStringLiteral("Falha ao carregar solicitações de férias.")),
                           Guard::all("Erro de conexão: ", QStringLiteral("fetchVacations")));
// The writes refuse with the reply's `message`, which must be a text.
const Http::Endpoint kCreate("POST", QStringLiteral("/api/ferias"), 201, Refuse::message());
const Http::Endpoint kStatus("PUT", QStringLiteral("/api/ferias/%1/status"), 200, Refuse::message());
const Http::Endpoint kUpdate("PUT", QStringLiteral("/api/ferias/%1"), 200, Refuse::message());

Json listElement(const Json &element) { return JsonRead::object(element, "elemento da lista"); }

Json datesBody(QDate start, QDate end)
{
    Json body = Json::object();
    body["start_date"] = toJsonValue(VacationDates::toIso(start));
    body["end_date"] = toJsonValue(VacationDates::toIso(end));
    return body;
}

} // namespace

QCoro::Task<QList<VacationEntry>> VacationService::fetchVacations(std::optional<int> departmentId,
                                                                  std::optional<int> year) const
{
    QUrlQuery query;
    if (year)
        query.addQueryItem(QStringLiteral("year"), QString::number(*year));
    if (departmentId)
        query.addQueryItem(QStringLiteral("department_id"), QString::number(*departmentId));
    auto loading = Http::fetch(kList.now().withQuery(query), Http::listOf(&listElement, "lista"));
    const QList<Json> list = co_await std::move(loading);
    // The entries are read after the request step, so that an entry the
    // records cannot read fails as a decoding error, not as a connection
    // failure; the local zone is looked up once for the whole list.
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
    Json body = Json::object();
    body["user_id"] = userId;
    body["start_date"] = toJsonValue(VacationDates::toIso(start));
    body["end_date"] = toJsonValue(VacationDates::toIso(end));
    // A null QString is still a text here: the backend gets "" and never null.
    body["observations"] = toJsonValue(observations.isNull() ? QString(QLatin1String("")) : observations);
    auto sending = Http::fetch(kCreate.now().withJson(std::move(body)),
                               [](const Json &json) { return JsonRead::object(json, "resposta"); });
    const Json reply = co_await std::move(sending);
    co_return VacationEntry::fromJson(reply);
}

QCoro::Task<> VacationService::updateVacationStatus(int id, QString status) const
{
    Json body = Json::object();
    body["status"] = toJsonValue(status);
    co_await Http::perform(kStatus.now(id).withJson(std::move(body)));
}

QCoro::Task<> VacationService::updateVacationRequest(int id, QDate start, QDate end) const
{
    co_await Http::perform(kUpdate.now(id).withJson(datesBody(start, end)));
}
