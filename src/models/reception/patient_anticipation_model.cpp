/*
 * Reads patients who wait for an earlier appointment and sorts them by status. Reading leaves the
 * status at its default, expired; classifyStatus must run before the status means anything, and
 * waitingPatients does this for a whole list before it filters.
 */
#include "models/reception/patient_anticipation_model.h"

using namespace JsonRead;

namespace {

int weekdayOf(const Json &slot)
{
    object(slot, "medico_horarios");
    return requireInt(slot, "dia_semana");
}

} // namespace

PatientAnticipation PatientAnticipation::fromJson(const Json &json)
{
    object(json, "PatientAnticipation");
    PatientAnticipation patient;
    patient.id = intOr(json, "id", 0);
    patient.nomeCompleto = stringOr(json, "nome_completo", QString());
    patient.telefone = stringOr(json, "telefone", QString());
    patient.medico.nome = stringOr(json, "medico_nome", QStringLiteral("Desconhecido"));
    for (int day : listOr(json, "medico_horarios", &weekdayOf)) {
        // A doctor with several slots on one day gets that day once: 1, 1, 3 becomes 1, 3.
        if (!patient.medico.diasSemana.contains(day))
            patient.medico.diasSemana.append(day);
    }
    patient.dataAgendada = parseFlexibleDateTime(optionalString(json, "data_agendada"));
    return patient;
}

void PatientAnticipation::classifyStatus(const QDateTime &now, bool fittingPossible)
{
    // Converting a UTC moment to local time could move the day: midnight UTC on the 10th is still
    // the 9th at UTC-3.
    const QDate scheduled = dataAgendada.timeSpec() == Qt::LocalTime ? dataAgendada.date() : dataAgendada.toUTC().date();
    const QDate today = now.date();
    // Tested first, so a past or same-day booking counts as expired even when the doctor attends
    // today.
    if (today >= scheduled)
        status = AnticipationStatus::prazoExpirado;
    else if (medico.attendsOn(today.dayOfWeek()))
        status = fittingPossible ? AnticipationStatus::alertaEncaixePossivel : AnticipationStatus::aguardandoVaga;
    else
        status = AnticipationStatus::aguardandoDiaConfirmacao;
}

QList<PatientAnticipation> waitingPatients(QList<PatientAnticipation> patients, const QDateTime &now)
{
    QList<PatientAnticipation> waiting;
    for (PatientAnticipation &patient : patients) {
        patient.classifyStatus(now, true);
        if (patient.status != AnticipationStatus::prazoExpirado)
            waiting.append(patient);
    }
    return waiting;
}
