/*
 * Reads one anticipation record, giving absent or null members their defaults.
 */
#include "models/patient_anticipation_model.h"

#include "models/iso_date_time.h"

using namespace JsonRead;

PatientAnticipation PatientAnticipation::fromJson(const Json &json)
{
    object(json, "PatientAnticipation");
    PatientAnticipation patient;
    patient.id = intOr(json, "id", 0);
    patient.nomeCompleto = stringOr(json, "nome_completo", QString());
    patient.telefone = stringOr(json, "telefone", QString());
    patient.medicoNome = stringOr(json, "medico_nome", QStringLiteral("Desconhecido"));
    // Absence turns into empty text, which yields no date. The fallback is the moment of reading,
    // so two readings of one undated record differ.
    const QString scheduled = stringOr(json, "data_agendada", QString());
    patient.dataAgendada = IsoDateTime::parse(scheduled).value_or(QDateTime::currentDateTime());
    return patient;
}
