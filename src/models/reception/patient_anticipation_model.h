#pragma once

#include "models/http_date.h"
#include "models/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Where a waiting patient stands, as the list sorts it.
enum class AnticipationStatus {
    alertaEncaixePossivel,      // the doctor attends today and the patient can be fitted in
    aguardandoVaga,             // the doctor attends today; the patient waits for a vacancy
    aguardandoDiaConfirmacao,   // the doctor does not attend today
    prazoExpirado,              // the day first booked is today or past: not listed
};

// The doctor of a waiting patient and the weekdays the doctor attends
// (1 = Monday … 7 = Sunday), each once, in the order first met.
struct DoctorSchedule {
    QString nome = QStringLiteral("Desconhecido");
    QList<int> diasSemana;

    bool attendsOn(int weekday) const { return diasSemana.contains(weekday); }
};

// A patient who already has an appointment on a later day and wants to be
// seen earlier, as the anticipation list holds it.
struct PatientAnticipation {
    int id = 0;
    QString nomeCompleto;
    QString telefone;   // as it was entered
    QDateTime dataAgendada;   // the day first booked
    DoctorSchedule medico;
    AnticipationStatus status = AnticipationStatus::prazoExpirado;

    // The doctor's name as the card shows it.
    const QString &medicoNome() const { return medico.nome; }

    // id: integer, 0 when absent or null. nome_completo, telefone: texts, ""
    // when absent or null. medico_nome: text, "Desconhecido" when absent or
    // null. data_agendada: read by parseFlexibleDateTime (absent or null is
    // the current moment). medico_horarios: an array of objects, each with an
    // integer dia_semana (required); absent or null is none. Another JSON
    // type fails the reading.
    static PatientAnticipation fromJson(const Json &json);

    // Sorts the patient by calendar dates: the day booked (a UTC moment keeps
    // its UTC date) against the date of `now`. Today or past: prazoExpirado;
    // otherwise, when the doctor attends on today's weekday,
    // alertaEncaixePossivel or aguardandoVaga by `fittingPossible`;
    // otherwise aguardandoDiaConfirmacao.
    void classifyStatus(const QDateTime &now, bool fittingPossible);
};

// The records still waiting, each classified against the one moment `now`,
// in the reply's order; the expired ones are left out. No field tells
// whether a patient can be fitted in, so every patient whose doctor attends
// today can.
QList<PatientAnticipation> waitingPatients(QList<PatientAnticipation> patients, const QDateTime &now);
