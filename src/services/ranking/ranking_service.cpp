/*
 * Fetches the staff ranking and its paged history and posts new scores. The constructor appends
 * the ranking's path to the backend address once, and the endpoint constants add only what follows
 * it. Optional filters are left out of the query when not given, and the model types read the
 * replies.
 */
#include "services/ranking/ranking_service.h"

#include "services/http_query.h"
#include "services/http_request.h"
#include "services/request_guards.h"

namespace {

// The empty path is deliberate: the ranking is served at m_baseUrl itself.
const Http::Endpoint kRanking("GET", "", 200, Refuse::fixed("Falha ao carregar o ranking."),
                              Guard::all("Erro de conexão: ", "getRanking"));
// "%1" is the query text, built by Http::formQuery.
const Http::Endpoint kHistory("GET", "/history?%1", 200, Refuse::fixed("Falha ao carregar o histórico do ranking."),
                              Guard::all("Erro de conexão: ", "getRankingHistory"));
const Http::Endpoint kAssign("POST", "/assign-score", 200, Refuse::messageOr("Falha ao atribuir pontuação."),
                             Guard::all("Erro de conexão: ", "assignScore"));

// Adapts the three-argument fromJson to the single-argument reader that Http::fetch takes.
PaginatedResult<RankingHistory> readHistory(const Json &json)
{
    return PaginatedResult<RankingHistory>::fromJson(json, "items", &RankingHistory::fromJson);
}

} // namespace

RankingService::RankingService(const QString &baseUrl) : m_baseUrl(baseUrl + QStringLiteral("/api/ranking")) {}

QCoro::Task<QList<RankedUser>> RankingService::getRanking(std::optional<int> month, std::optional<int> year) const
{
    // The filters are independent: a month without a year is sent as it is, and with neither the
    // query stays empty.
    QUrlQuery query;
    if (month)
        query.addQueryItem(QStringLiteral("month"), QString::number(*month));
    if (year)
        query.addQueryItem(QStringLiteral("year"), QString::number(*year));
    return Http::fetch(kRanking.at(m_baseUrl).withQuery(query), Http::listOf(&RankedUser::fromJson, "ranking"));
}

QCoro::Task<PaginatedResult<RankingHistory>> RankingService::getRankingHistory(int page, QString search) const
{
    // Page 2 with the search "ana" gives the pairs page=2, limit=20 and search=ana, in that order.
    // A search of blanks is not empty, so it is sent too.
    QList<std::pair<QString, QString>> query{{QStringLiteral("page"), QString::number(page)},
                                             {QStringLiteral("limit"), QString::number(kHistoryPageSize)}};
    if (!search.isEmpty())
        query.append({QStringLiteral("search"), search});
    return Http::fetch(kHistory.at(m_baseUrl, Http::formQuery(query)), &readHistory);
}

QCoro::Task<void> RankingService::assignScore(int assignedById, QString justification, int score, int userId) const
{
    // Both ids are plain ints, so a call with them swapped still compiles: the first argument goes
    // out as "assigned_by_id", the last as "user_id".
    Json body = Json::object();
    body["user_id"] = userId;
    body["score"] = score;
    body["justification"] = toJsonValue(justification);
    body["assigned_by_id"] = assignedById;
    return Http::perform(kAssign.at(m_baseUrl).withJson(std::move(body)));
}
