#pragma once

#include "models/reception/patient_anticipation_model.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

// The client of the patient anticipation list, created with the backend's
// base address. Requests carry the headers of ApiHelper::getHeaders.
//
// Every failure, a refused status included, becomes ApiException "Erro de
// conexão: " followed by the failure's text form, without status; a
// refusal's own text is "Erro <status>: <the call's text>".
class PatientAnticipationService {
public:
    explicit PatientAnticipationService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}

    // GET /api/patient-anticipations, 200: a JSON array of patients, in the
    // reply's order. Refusal: "Falha ao carregar pacientes para antecipação.".
    QCoro::Task<QList<PatientAnticipation>> fetchPatientAnticipations() const;

    // POST /api/patient-anticipations {nome_completo, telefone, medico_id,
    // data_agendada}, 201. data_agendada is the day at local midnight,
    // "yyyy-MM-ddT00:00:00.000". Refusal: "Falha ao adicionar paciente.".
    QCoro::Task<void> createPatientAnticipation(QDate dataAgendada, int medicoId, QString nomeCompleto,
                                                QString telefone) const;

    // DELETE /api/patient-anticipations/<id>, 200. Refusal: "Falha ao remover
    // paciente da lista.".
    QCoro::Task<void> deletePatientAnticipation(int id) const;

private:
    QString m_baseUrl;
};
