#pragma once

#include "models/medico_model.h"

#include <QList>
#include <QString>
#include <QTime>

// The rules of a doctor's weekly hours editor. The editor keeps one list of
// slots in the order they were kept and added; each weekday shows its slots
// through indices into that list, so removing a slot removes that very entry
// even when another one has the same three values.
namespace WeeklyHours {

// New entries with the same values (through toJson and fromJson): editing
// the copy leaves the given list untouched.
QList<HorarioMedico> copyOf(const QList<HorarioMedico> &horarios);
// The indices of the day's slots, ordered by start compared as text
// (ascending; equal starts keep the list's order).
QList<int> slotsOfDay(const QList<HorarioMedico> &horarios, int diaSemana);
// "Nenhum horário definido" or "<n> turno(s)".
QString daySubtitle(int count);
// A slot with both times written "HH:mm".
HorarioMedico slot(int diaSemana, QTime start, QTime end);

} // namespace WeeklyHours
