#pragma once

#include "models/schedule/escala_medica_model.h"

#include <QByteArray>
#include <QDate>

// The printed week of the duty schedule: for every unit of the set, in set
// order, a new A4 landscape page with "Unidade: <title>" and a table of the
// unit's time slots by the five weekdays (fixed column titles "Segunda" …
// "Sexta"), each cell the full names of its doctors one per line. Hours,
// notes, weekend rotas and swap records are left out. Only the standard
// faces Helvetica and Helvetica Bold are used.
//
// A unit's page starts with its title: no running line above it. A table
// taller than a page continues on the next page under its column titles. An
// empty set gives one page of its own with the line "Escala Médica Semanal -
// Varena" and "Gerado em: dd/MM/yyyy" (the date given) at its right.
namespace EscalaMedicaPdf {

QByteArray weeklySchedule(const ScheduleSet &schedules, const QDate &generatedOn);

} // namespace EscalaMedicaPdf
