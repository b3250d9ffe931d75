#pragma once

#include "models/schedule/escala_medica_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The schedule view's rules that do not depend on widgets.
namespace EscalaMedica {

// True when the weekday cell of day `day` (1 = Monday … 7 = Sunday) and slot
// `slot` ("08h00-13h00", also "08:00-13:00") is the shift under way at `now`
// (local time): `now` falls on that weekday and lies strictly between the
// slot's start and end on that date. A slot that cannot be read as two times,
// or that ends before it starts (overnight), is never current.
bool isCurrentShift(int day, const QString &slot, const QDateTime &now);

// "Segunda" … "Sexta" for 1 … 5, "Dia" for any other day number.
QString weekdayName(int day);

// One doctor's duty found by the search.
struct ShiftHit {
    int day = 0;
    QString slot;
    std::optional<QString> notes;

    bool operator==(const ShiftHit &) const = default;
};

// A doctor's duties in one unit, by day number (stable within a day).
struct UnitHits {
    QString unitTitle;
    QList<ShiftHit> hits;

    bool operator==(const UnitHits &) const = default;
};

// Everything found for one doctor name, units in order of first appearance.
struct DoctorHits {
    QString name;
    QList<UnitHits> units;

    bool operator==(const DoctorHits &) const = default;
};

// Searches the weekday cells of every unit (in set order, cells in member
// order) for doctors whose lower-cased name contains the lower-cased text;
// accents count. Results are grouped by doctor name, then by unit title, both
// in order of first appearance. Weekend rotas are not searched, and a cell
// key whose day is not a number is skipped.
QList<DoctorHits> searchDoctors(const ScheduleSet &schedules, const QString &text);

} // namespace EscalaMedica
