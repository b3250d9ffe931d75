/*
 * Fetches the ranking of one month or of a whole year and words its title and error message. The
 * period starts as the current month; changeYear() and changeMonth() alter it and load again at
 * once. Construction itself fetches nothing.
 */
#include "controllers/ranking/ranking_controller.h"

#include "services/ranking/ranking_service.h"
#include "utils/api_constants.h"

#include <algorithm>

RankingController::RankingController(QObject *parent, std::function<QDate()> today)
    : QObject(parent), m_today(today ? std::move(today) : [] { return QDate::currentDate(); })
{
    // Read once, so that year and month come from the same day.
    const QDate now = m_today();
    m_year = now.year();
    m_month = now.month();
}

int RankingController::currentYear() const { return m_today().year(); }

const QStringList &RankingController::monthNames()
{
    static const QStringList names{
        QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
        QStringLiteral("Abril"),   QStringLiteral("Maio"),      QStringLiteral("Junho"),
        QStringLiteral("Julho"),   QStringLiteral("Agosto"),    QStringLiteral("Setembro"),
        QStringLiteral("Outubro"), QStringLiteral("Novembro"),  QStringLiteral("Dezembro"),
    };
    return names;
}

QString RankingController::title() const
{
    if (!m_month)
        return QStringLiteral("Ranking Anual de %1").arg(m_year);
    // Months count from 1 and the list from 0: month 3 of 2024 gives "Ranking de Março de 2024".
    return QStringLiteral("Ranking de %1 de %2").arg(monthNames().at(*m_month - 1)).arg(m_year);
}

QString RankingController::message() const
{
    return m_ranking.hasFailed() ? QStringLiteral("Erro ao carregar ranking: ") + error() : QString();
}

void RankingController::load() { fetch(); }

void RankingController::changeYear(int step)
{
    // The current year is the ceiling: during 2025, a step of 1 from 2024 gives 2025 and a further
    // one stays there.
    m_year = std::min(m_year + step, currentYear());
    load();
}

void RankingController::changeMonth(std::optional<int> month)
{
    // Values outside 1 to 12 select the whole year, which also keeps the index in title() within
    // the list.
    m_month = month && *month >= 1 && *month <= 12 ? month : std::nullopt;
    load();
}

QCoro::Task<> RankingController::fetch()
{
    m_ranking.begin();
    Q_EMIT changed();
    const RankingService service(ApiConstants::baseUrl());
    auto loading = m_ranking.load(this, service.getRanking(m_month, m_year));
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}
