#include "services/convenio_service.h"

#include "services/http_request.h"
#include "services/request_guards.h"

namespace {

const Http::Endpoint kList("GET", "/api/convenios", 200, Refuse::fixed("Falha ao carregar convênios."),
                           Guard::all("Erro de conexão: ", "fetchConvenios"));

} // namespace

QCoro::Task<QList<Convenio>> ConvenioService::fetchConvenios() const
{
    return Http::fetch(kList.at(m_baseUrl), Http::listOf(&Convenio::fromJson, "convênios"));
}
