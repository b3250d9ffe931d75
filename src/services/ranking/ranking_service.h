#pragma once

#include "models/paginated_result.h"
#include "models/ranking/ranking_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The client of the staff ranking under "<base>/api/ranking": the ranking of
// a month or a year, the paged history of score assignments and the
// assignment of a score. It keeps its base address and nothing else; every
// request carries ApiHelper::getHeaders.
//
// A refused reply fails with the operation's ApiException (with its status);
// every other failure (no connection, a body that is not JSON, an element
// that does not read) becomes ApiException "Erro de conexão: <text form>"
// without status.
class RankingService {
public:
    // `baseUrl` is the backend's base address (ApiConstants::baseUrl()).
    explicit RankingService(const QString &baseUrl);

    // GET ?month=&year= (each only when given), 200: the ranking in the
    // backend's order. Refused: "Falha ao carregar o ranking.". Without
    // either, the unfiltered ranking: every active employee.
    QCoro::Task<QList<RankedUser>> getRanking(std::optional<int> month = std::nullopt,
                                              std::optional<int> year = std::nullopt) const;

    // GET /history?page=&limit=20[&search=], 200: one page of assignments
    // ("items", "total_count"). The search goes as typed and only when not
    // empty. Refused: "Falha ao carregar o histórico do ranking.".
    QCoro::Task<PaginatedResult<RankingHistory>> getRankingHistory(int page, QString search) const;

    // POST /assign-score {"user_id", "score", "justification",
    // "assigned_by_id"}, 200 only. Refused: the reply's `message`, or
    // "Falha ao atribuir pontuação.".
    QCoro::Task<void> assignScore(int assignedById, QString justification, int score, int userId) const;

    // The records of one history page.
    static constexpr int kHistoryPageSize = 20;

private:
    QString m_baseUrl;
};
