#pragma once

#include "models/reception/lista_da_vez_model.h"

#include <QCoroTask>
#include <QDate>
#include <QString>

#include <optional>

// The client of the reception's turn list, created with the backend's base
// address. Requests carry the headers of ApiHelper::getHeaders.
//
// Every failure, a refused status included, reaches the caller as
// ApiException "Erro de conexão: " followed by the failure's text form,
// without status; a refusal's own text is "Erro <status>: <the call's text>".
class ListaDaVezService {
public:
    explicit ListaDaVezService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}

    // GET /api/lista-da-vez?date=yyyy-MM-dd, 200: a JSON object whose every
    // member is a period's array of entries. The body is read in the
    // character set the reply declares, UTF-8 when it declares none.
    // Refusal: "Falha ao carregar a lista da vez.".
    QCoro::Task<ListaDaVezDia> fetchListaDaVez(QDate date) const;

    // POST /api/lista-da-vez {atendimento_date, periodo, medico_id}; 201, or
    // 409 when the doctor is on that period's list already. Refusal:
    // "Falha ao adicionar médico.".
    QCoro::Task<void> addMedicoToLista(QDate date, QString periodo, int medicoId) const;

    // POST /api/lista-da-vez/pacientes {atendimento_id, tipo_atendimento,
    // nome_paciente, retorno_de_medico_id (null without one)}, 201. Refusal:
    // "Falha ao adicionar paciente.".
    QCoro::Task<void> addPacienteToLista(int atendimentoId, QString nomePaciente,
                                         std::optional<int> retornoDeMedicoId, QString tipoAtendimento) const;

    // DELETE /api/lista-da-vez/pacientes/<id>, 200. Refusal: "Falha ao
    // remover paciente.".
    QCoro::Task<void> removePacienteFromLista(int pacienteId) const;

private:
    QString m_baseUrl;
};
