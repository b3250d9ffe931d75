#pragma once

#include "models/schedule/escala_medica_model.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QMimeData;

// The schedule editor's rules (EscalaAdminController applies them).
namespace EscalaAdmin {

// "Segunda" … "Sexta" for 1 … 5, "Sábado" for 6, "Domingo" for 7, "Dia" for
// any other day number.
QString dayName(int day);

// The unit of the set whose id is `unitId` (the first one when several
// share it), or nullptr.
UnitSchedule *unitById(ScheduleSet &schedules, int unitId);
const UnitSchedule *unitById(const ScheduleSet &schedules, int unitId);

// The editor's move of a dragged doctor into a weekday cell, done on its own
// copy before the backend is asked. Dropping on the cell the chip came from
// changes nothing and gives false. Otherwise every entry of the doctor's name
// leaves the source cell (when that cell is in the weekday map at all: a
// weekend chip's day and slot are not), the target cell is created when it
// is missing, the dragged entry is appended to it as it is (also when the
// name is there already), and the result is true.
bool applyLocalMove(ScheduleSet &schedules, const DoctorDragData &drag, int targetUnitId, int targetDay,
                    const QString &targetSlot);

// A weekend row's week number: its label with every "º" removed, read as a
// whole decimal number ("2º" gives 2). No value for anything else.
std::optional<int> weekNumber(const QString &label);
// The label of week n ("2º").
QString weekLabel(int week);
// The label of a weekend row (its first cell when that is a text), or empty.
QString rowLabel(const QList<WeekendCell> &row);

// The weeks 1 … 5 a new weekend row may take: those no row of the unit has.
// A label that is not a number takes no week away.
QList<int> offeredWeeks(const std::optional<WeekendSchedule> &weekend);

// The Saturday (day 6, else Sunday) doctors of the first row labelled
// "<week>º"; none when there is no such row or it holds a text there.
QList<DoctorEntry> weekendDoctors(const UnitSchedule &unit, int week, int day);
// Replaces the Saturday (day 6) or Sunday (day 7) doctors of the first row
// labelled "<week>º"; false when no row carries that label.
bool replaceWeekendCell(UnitSchedule &unit, int week, int day, const QList<DoctorEntry> &doctors);
// Removes every row labelled "<week>º"; gives how many went.
int removeWeekendRows(UnitSchedule &unit, int week);

// The doctors of a dialog's result ("doctors" and the like), read back as
// records.
QList<DoctorEntry> doctorsFromJson(const Json &list);

// The payload a dragged doctor chip carries between cells.
inline const QString dragMimeType = QStringLiteral("application/x-varena-doctor-drag");
QByteArray encodeDrag(const DoctorDragData &data);
// No value for bytes that are not such a payload.
std::optional<DoctorDragData> decodeDrag(const QByteArray &bytes);
std::optional<DoctorDragData> decodeDrag(const QMimeData *mime);

} // namespace EscalaAdmin
