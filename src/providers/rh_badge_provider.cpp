/*
 * Keeps one request for the HR count at a time and signals only a changed number. clear() raises a
 * generation number that lets a running request notice it is outdated.
 */
#include "providers/rh_badge_provider.h"

#include "utils/api_constants.h"
#include "utils/errors.h"

#include <QDebug>
#include <QPointer>

RhBadgeProvider::RhBadgeProvider(QObject *parent) : QObject(parent), m_service(ApiConstants::baseUrl()) {}

QCoro::Task<> RhBadgeProvider::fetchPendingHrCount()
{
    if (m_isFetching)
        co_return;
    QPointer<RhBadgeProvider> self(this);
    const int generation = m_generation;
    m_isFetching = true;
    std::optional<int> count;
    try {
        count = co_await m_service.getPendingHrApprovalCount();
    } catch (const std::exception &e) {
        qDebug().noquote() << QStringLiteral("Erro ao buscar contagem de pendências do RH: ") + errorText(e);
    }
    // A request begun at generation 0 finds 1 after clear(). It must leave m_isFetching alone too,
    // since a newer request may have set it.
    if (!self || generation != m_generation)
        co_return;
    m_isFetching = false;
    // After a failure the count is empty and the number on hand stays.
    if (count && *count != m_pendingCount) {
        m_pendingCount = *count;
        Q_EMIT changed();
    }
}

void RhBadgeProvider::clear()
{
    ++m_generation;
    m_isFetching = false;
    if (m_pendingCount == 0)
        return;
    m_pendingCount = 0;
    Q_EMIT changed();
}
