/*
 * Lists, creates and deletes anticipation entries, each through one constant endpoint joined with
 * the base address at the call. All three endpoints use the wrapAll form, so a refused status
 * reaches the caller with the connection prefix just as a transport failure does. The methods
 * share nothing but the base address and need no order of calls.
 */
#include "services/reception/patient_anticipation_service.h"

#include "services/http_request.h"
#include "services/request_guards.h"

namespace {

const Http::Endpoint kList("GET", "/api/patient-anticipations", 200,
                           Refuse::fixed("Falha ao carregar pacientes para antecipação."),
                           Guard::wrapAll("Erro de conexão: ", "fetchPatientAnticipations"));
const Http::Endpoint kCreate("POST", "/api/patient-anticipations", 201, Refuse::fixed("Falha ao adicionar paciente."),
                             Guard::wrapAll("Erro de conexão: ", "createPatientAnticipation"));
const Http::Endpoint kDelete("DELETE", "/api/patient-anticipations/%1", 200,
                             Refuse::fixed("Falha ao remover paciente da lista."),
                             Guard::wrapAll("Erro de conexão: ", "deletePatientAnticipation"));

} // namespace

QCoro::Task<QList<PatientAnticipation>> PatientAnticipationService::fetchPatientAnticipations() const
{
    return Http::fetch(kList.at(m_baseUrl), Http::listOf(&PatientAnticipation::fromJson, "pacientes"));
}

QCoro::Task<void> PatientAnticipationService::createPatientAnticipation(QDate dataAgendada, int medicoId,
                                                                        QString nomeCompleto, QString telefone) const
{
    Json body = Json::object();
    body["nome_completo"] = toJsonValue(nomeCompleto);
    body["telefone"] = toJsonValue(telefone);
    body["medico_id"] = medicoId;
    // The day is widened to a date and time at 00:00, so 5 March 2024 goes out as
    // "2024-03-05T00:00:00.000". The text carries no UTC offset.
    body["data_agendada"] = toJsonValue(QDateTime(dataAgendada, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    return Http::perform(kCreate.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> PatientAnticipationService::deletePatientAnticipation(int id) const
{
    // The id fills %1 of the path: 42 gives "/api/patient-anticipations/42".
    return Http::perform(kDelete.at(m_baseUrl, id));
}
