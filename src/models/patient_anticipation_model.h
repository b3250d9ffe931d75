#pragma once

#include "models/json_read.h"

#include <QDateTime>
#include <QString>

// A patient who already has an appointment on a later day and wants to be
// seen earlier, as the anticipation list holds it.
struct PatientAnticipation {
    int id = 0;
    QString nomeCompleto;
    QString telefone;   // as it was entered
    QDateTime dataAgendada;   // the day first booked
    QString medicoNome = QStringLiteral("Desconhecido");

    // id: integer, 0 when absent or null. nome_completo, telefone: texts, ""
    // when absent or null. medico_nome: text, "Desconhecido" when absent or
    // null. data_agendada: an ISO 8601 text; absent, null, empty or not a
    // date gives the current moment. Another JSON type fails the reading.
    static PatientAnticipation fromJson(const Json &json);
};
