#pragma once

#include "models/schedule/escala_medica_model.h"
#include "models/schedule/horario_model.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>

#include <utility>

// The body of a shift time slot's creation or change: its keys go out in
// the order they were put in, each with a value JSON can hold (a QTime too,
// which updateHorario writes "HH:mm").
using HorarioBody = QList<std::pair<QString, QVariant>>;

// The backend client of the duty schedule: weekly and weekend schedules, the
// doctor swap records, today's views and duty statuses, and the units' shift
// time slots. It keeps nothing but its base address; every user creates its
// own instance with the first entry of ApiConstants.
//
// Every operation reads the request headers first (a failure there reaches
// the caller unchanged) and then runs guarded: a refused status fails with
// ApiException carrying the operation's text and the reply's status; any
// other failure (transport, unreadable reply, reply of another shape) becomes
// ApiException "<prefix><failure's text form>" without status. Only
// deleteHorario is unguarded and lets transport failures through as they are.
// The single accepted status of each operation is the only success; any other
// status, another 2xx included, is a refusal.
class EscalaMedicaService {
public:
    explicit EscalaMedicaService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}
    const QString &baseUrl() const { return m_baseUrl; }

    // Reads.
    QCoro::Task<ScheduleSet> fetchSchedules() const;         // units in reply order
    QCoro::Task<ShiftChangeSet> fetchShiftChanges() const;   // months in reply order
    QCoro::Task<QList<Horario>> fetchHorarios(int unidadeId) const;
    // Today's views, each element a JSON object as the backend sent it.
    QCoro::Task<QList<Json>> fetchTodaySchedules() const;     // name, unit, shift_time, details
    QCoro::Task<QList<Json>> fetchTodayShiftChanges() const;  // from, to, unit
    QCoro::Task<QList<Json>> fetchTodayDutyStatus() const;    // duty_id, status, confirmed_by_name, confirmed_at

    // Schedule cells.
    QCoro::Task<void> moveDoctor(QString doctorName, int sourceUnitId, int sourceDayOfWeek, QString sourceTimeSlot,
                                 int targetUnitId, int targetDayOfWeek, QString targetTimeSlot) const;
    // {unit_id, day_of_week, time_slot, doctors: [DoctorEntry::toJson()…]}
    QCoro::Task<void> updateShift(Json body) const;
    // DELETE with the JSON body {unit_id, day_of_week, time_slot}.
    QCoro::Task<void> deleteShift(int unitId, int dayOfWeek, QString timeSlot) const;
    // {doctor_ids, unit_ids, days_of_week, time_slots}; accepted: 201.
    QCoro::Task<void> batchAddShifts(Json body) const;

    // Weekend rotas.
    // {unit_id, week_of_month, saturday_doctors, sunday_doctors}; accepted: 201.
    QCoro::Task<void> addWeekendShift(Json body) const;
    // {unit_id, week_of_month, day_of_week (6 or 7), doctors}
    QCoro::Task<void> updateWeekendShift(Json body) const;
    QCoro::Task<void> deleteWeekendShift(int unitId, int weekOfMonth) const;

    // Doctor swap records.
    // Accepted: 201. `from` is the outgoing doctor, `to` the incoming one.
    QCoro::Task<void> addShiftChange(QString date, QString from, QString time, QString to, QString unit) const;
    // {date, unit, time, from, to}; sent as POST to the record's own path.
    QCoro::Task<void> updateShiftChange(int id, Json body) const;
    QCoro::Task<void> deleteShiftChange(int id) const;

    // Duty status of today's card: {duty_id, status, user_id}.
    QCoro::Task<void> setDutyStatus(Json dutyId, QString status, int userId) const;

    // Shift time slots. The bodies carry unidade_id, dia_semana, horario_inicio
    // and horario_fim. A value that JSON cannot represent fails the request in
    // its connection form.
    // createHorario sends the body as it is (times as texts); accepted: 201.
    QCoro::Task<Horario> createHorario(HorarioBody body) const;
    // updateHorario sends a copy in which a horario_inicio / horario_fim given
    // as a QTime is written "HH:mm"; texts and absent keys stay as they are.
    QCoro::Task<Horario> updateHorario(int id, HorarioBody body) const;
    // Unguarded: transport failures reach the caller as ClientException.
    QCoro::Task<void> deleteHorario(int id) const;

private:
    QString m_baseUrl;
};
