/*
 * Fetches one doctor by id; Medico::fromJson receives the body already parsed as strict UTF-8
 * JSON.
 */
#include "services/medico_details_service.h"

#include "services/http_request.h"

namespace {

const Http::Endpoint kMedico("GET", "/api/medico/%1", 200, Refuse::fixed("Falha ao carregar dados do médico."));

} // namespace

QCoro::Task<Medico> MedicoDetailsService::getMedicoById(int id) const
{
    return Http::fetch(kMedico.now(id), &Medico::fromJson);
}
