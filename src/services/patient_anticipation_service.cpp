/*
 * Lists and creates patient anticipations at a single address, with GET and POST. Each public
 * method starts a private coroutine that reads the headers, sends and checks the status, and
 * passes its task to Guard::all with the connection prefix and the operation's name.
 */
#include "services/patient_anticipation_service.h"

#include "services/api_exception.h"
#include "services/api_helper.h"
#include "services/http_client.h"
#include "services/request_guards.h"

namespace {

const QString kConnectionError = QStringLiteral("Erro de conexão: ");

QUrl listAddress(const QString &baseUrl) { return QUrl(baseUrl + QStringLiteral("/api/patient-anticipations")); }

// The base address is copied into the coroutine, so the running call does not depend on the
// service object.
QCoro::Task<QList<PatientAnticipation>> readPatients(QString baseUrl)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    const HttpReply reply = co_await Http::get(listAddress(baseUrl), headers);
    if (reply.status != 200)
        throw ApiException(QStringLiteral("Falha ao carregar pacientes para antecipação."), reply.status);
    co_return JsonRead::list(parseJsonUtf8(reply.body), "pacientes", &PatientAnticipation::fromJson);
}

QCoro::Task<void> sendPatient(QString baseUrl, QByteArray body)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    const HttpReply reply = co_await Http::post(listAddress(baseUrl), headers, std::move(body));
    // Only 201 counts as success, so even a 200 is refused; the reply's body is not read.
    if (reply.status != 201)
        throw ApiException(QStringLiteral("Falha ao adicionar paciente."), reply.status);
}

} // namespace

QCoro::Task<QList<PatientAnticipation>> PatientAnticipationService::fetchPatientAnticipations() const
{
    return Guard::all(readPatients(m_baseUrl), kConnectionError, QStringLiteral("fetchPatientAnticipations"));
}

QCoro::Task<void> PatientAnticipationService::createPatientAnticipation(QDate dataAgendada, int medicoId,
                                                                        QString nomeCompleto, QString telefone) const
{
    Json body = Json::object();
    body["nome_completo"] = toJsonValue(nomeCompleto);
    body["telefone"] = toJsonValue(telefone);
    body["medico_id"] = medicoId;
    // The date is sent as midnight without a zone offset: 7 March 2025 becomes
    // "2025-03-07T00:00:00.000".
    body["data_agendada"] = toJsonValue(QDateTime(dataAgendada, QTime(0, 0)).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    // The body is encoded before the task exists, so an encoding error is thrown by this call
    // itself and does not pass through the guard.
    return Guard::all(sendPatient(m_baseUrl, encodeJson(body)), kConnectionError,
                      QStringLiteral("createPatientAnticipation"));
}
