/*
 * Suspends on a QCoro timer, so the event loop keeps running, then builds the answer from the
 * question text alone.
 */
#include "services/home/assistant_service.h"

#include <QCoroTimer>

QCoro::Task<QString> AssistantService::ask(QString question) const
{
    const std::chrono::milliseconds delay = m_delay;
    co_await QCoro::sleepFor(delay);
    co_return QStringLiteral("Esta é uma resposta simulada da IA para a pergunta: '") + question
        + QStringLiteral("'. A integração real com o backend está temporariamente desativada para desenvolvimento.");
}
