#include "services/medico_details_service.h"

#include "services/api_exception.h"
#include "services/api_helper.h"
#include "utils/api_constants.h"

namespace {

QCoro::Task<Medico> readMedico(QString base, int id)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    QUrl url(base + QStringLiteral("/api/medico/") + QString::number(id), QUrl::TolerantMode);
    const HttpReply reply = co_await Http::get(std::move(url), headers);
    if (reply.status != 200)
        throw ApiException(QStringLiteral("Falha ao carregar dados do médico."), reply.status);
    co_return Medico::fromJson(parseJsonUtf8(reply.body));
}

} // namespace

QCoro::Task<Medico> MedicoDetailsService::getMedicoById(int id) const
{
    return readMedico(ApiConstants::baseUrl(), id);
}
