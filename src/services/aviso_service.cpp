#include "services/aviso_service.h"

#include "services/api_helper.h"

namespace {

QCoro::Task<QList<Aviso>> readAvisos(QString base)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    QUrl url(base + QStringLiteral("/api/avisos"), QUrl::TolerantMode);
    const HttpReply reply = co_await Http::get(std::move(url), headers);
    if (reply.status != 200)
        throw PlainException(QStringLiteral("Falha ao carregar avisos: %1").arg(reply.status));
    co_return JsonRead::list(parseJsonUtf8(reply.body), "avisos", &Aviso::fromJson);
}

QCoro::Task<QList<Aviso>> guarded(QString base)
{
    try {
        co_return co_await readAvisos(std::move(base));
    } catch (const std::exception &e) {
        throw PlainException(QStringLiteral("Erro de conexão: ") + errorText(e));
    }
}

} // namespace

QCoro::Task<QList<Aviso>> AvisoService::fetchAvisos() const { return guarded(m_baseUrl); }
