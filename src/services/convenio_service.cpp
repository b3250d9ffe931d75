#include "services/convenio_service.h"

#include "services/api_exception.h"
#include "services/api_helper.h"
#include "services/request_guards.h"

namespace {

QCoro::Task<QList<Convenio>> readConvenios(QString base)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    QUrl url(base + QStringLiteral("/api/convenios"), QUrl::TolerantMode);
    const HttpReply reply = co_await Http::get(std::move(url), headers);
    if (reply.status != 200)
        throw ApiException(QStringLiteral("Falha ao carregar convênios."), reply.status);
    co_return JsonRead::list(parseJsonUtf8(reply.body), "convênios", &Convenio::fromJson);
}

} // namespace

QCoro::Task<QList<Convenio>> ConvenioService::fetchConvenios() const
{
    return Guard::all(readConvenios(m_baseUrl), QStringLiteral("Erro de conexão: "), QStringLiteral("fetchConvenios"));
}
