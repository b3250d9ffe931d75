/*
 * Binds four fixed endpoint descriptions to the service's base address and hands the requests to
 * the HTTP step. Reading goes through readDay into a ListaDaVezDia, while the three changes report
 * only success or failure. The methods are not coroutines themselves: query and body are built
 * during the call, and the task they return comes straight from Http.
 */
#include "services/reception/lista_da_vez_service.h"

#include "services/http_request.h"
#include "services/request_guards.h"

#include <QUrlQuery>

namespace {

// Must stay above the endpoints: namespace-scope objects of one file are initialised in the order
// of their definition, and the endpoints read this text while they are being initialised.
const QString kPrefix = QStringLiteral("Erro de conexão: ");

const Http::Endpoint kFetch("GET", "/api/lista-da-vez", 200, Refuse::fixed("Falha ao carregar a lista da vez."),
                            Guard::wrapAll(kPrefix, "fetchListaDaVez"));
// 409 counts as success next to 201, so adding a doctor who is already listed completes normally
// and the caller cannot tell the two outcomes apart.
const Http::Endpoint kAddMedico = Http::Endpoint("POST", "/api/lista-da-vez", 201,
                                                 Refuse::fixed("Falha ao adicionar médico."),
                                                 Guard::wrapAll(kPrefix, "addMedicoToLista"))
                                      .accepting({201, 409});
const Http::Endpoint kAddPaciente("POST", "/api/lista-da-vez/pacientes", 201,
                                  Refuse::fixed("Falha ao adicionar paciente."),
                                  Guard::wrapAll(kPrefix, "addPacienteToLista"));
const Http::Endpoint kRemovePaciente("DELETE", "/api/lista-da-vez/pacientes/%1", 200,
                                     Refuse::fixed("Falha ao remover paciente."),
                                     Guard::wrapAll(kPrefix, "removePacienteFromLista"));

QString dayText(QDate date) { return date.toString(QStringLiteral("yyyy-MM-dd")); }

// The declared character set, else UTF-8 (also for a reply that does not
// call itself JSON).
ListaDaVezDia readDay(const HttpReply &reply)
{
    // Lower-casing makes the test independent of letter case: "application/json;
    // Charset=ISO-8859-1" is read by its declared set.
    const bool declared = reply.contentType.toLower().contains("charset=");
    return ListaDaVezDia::fromJson(parseJson(declared ? reply.bodyByCharset() : reply.bodyUtf8()));
}

} // namespace

QCoro::Task<ListaDaVezDia> ListaDaVezService::fetchListaDaVez(QDate date) const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("date"), dayText(date));
    return Http::fetch(kFetch.at(m_baseUrl).withQuery(query), &readDay);
}

QCoro::Task<void> ListaDaVezService::addMedicoToLista(QDate date, QString periodo, int medicoId) const
{
    Json body = Json::object();
    body["atendimento_date"] = toJsonValue(dayText(date));
    body["periodo"] = toJsonValue(periodo);
    body["medico_id"] = medicoId;
    return Http::perform(kAddMedico.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> ListaDaVezService::addPacienteToLista(int atendimentoId, QString nomePaciente,
                                                        std::optional<int> retornoDeMedicoId,
                                                        QString tipoAtendimento) const
{
    Json body = Json::object();
    body["atendimento_id"] = atendimentoId;
    body["tipo_atendimento"] = toJsonValue(tipoAtendimento);
    body["nome_paciente"] = toJsonValue(nomePaciente);
    // The key goes out in both cases. Each branch is wrapped in Json because int and nullptr have
    // no common type for the conditional.
    body["retorno_de_medico_id"] = retornoDeMedicoId ? Json(*retornoDeMedicoId) : Json(nullptr);
    return Http::perform(kAddPaciente.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> ListaDaVezService::removePacienteFromLista(int pacienteId) const
{
    return Http::perform(kRemovePaciente.at(m_baseUrl, pacienteId));
}
