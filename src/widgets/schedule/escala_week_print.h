#pragma once

#include "models/schedule/escala_medica_model.h"

#include <QDate>

class QWidget;

// "Imprimir PDF" of the duty schedule.
namespace EscalaWeekPrint {

// Composes the week of `today` of every unit in `schedules` as a PDF and
// hands it to the print and save dialog over `host`; a failure to compose
// it or to open it is a red snack bar on `host`.
void print(QWidget *host, const ScheduleSet &schedules, const QDate &today);

} // namespace EscalaWeekPrint
