#pragma once

#include "models/patient_anticipation_model.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

// The client of the patient anticipation list, created with the backend's
// base address. Requests carry the headers of ApiHelper::getHeaders.
//
// A refused status throws the layer's ApiException with the call's text and
// the status; every other failure (transport, a body that is not JSON, a
// record that cannot be read) becomes ApiException "Erro de conexão: "
// followed by the failure's text form, without status.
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

private:
    QString m_baseUrl;
};
