/*
 * Answers two questions about the weekly schedule: whether a slot is running at a given moment,
 * and where doctors matching a text work. The search walks the units' weekday cells, not their
 * weekend rows, and groups what it finds by doctor, then unit, then shift. Slot texts that cannot
 * be read count as not current rather than as errors.
 */
#include "controllers/schedule/escala_medica_logic.h"

#include <QRegularExpression>

#include <algorithm>

namespace EscalaMedica {

namespace {

// Minutes after midnight of "08h00" / "08:00" (the first two pieces of the
// text split at "h" or ":"), or no value.
std::optional<int> minuteOfDay(QString time)
{
    time.replace(QLatin1Char('h'), QLatin1Char(':'));
    static const QRegularExpression separator(QStringLiteral("[:h]"));
    const QStringList pieces = time.split(separator);
    // Pieces after the second are ignored, so "08:00:30" reads as 08:00.
    if (pieces.size() < 2)
        return std::nullopt;
    int values[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        const QString piece = pieces.at(i).trimmed();
        // Checked by hand because toInt would also accept a sign, as in "+8".
        if (piece.isEmpty() || !std::all_of(piece.cbegin(), piece.cend(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            }))
            return std::nullopt;
        // Digits alone can still be too large for an int; toInt then reports it here.
        bool ok = false;
        values[i] = piece.toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // "13h30" gives 13 * 60 + 30 = 810.
    return values[0] * 60 + values[1];
}

} // namespace

bool isCurrentShift(int day, const QString &slot, const QDateTime &now)
{
    // Qt numbers the days from 1 for Monday to 7 for Sunday, and `day` has to follow that.
    if (!now.isValid() || now.date().dayOfWeek() != day)
        return false;
    const QStringList parts = slot.split(QLatin1Char('-'));
    if (parts.size() < 2)
        return false;
    const std::optional<int> start = minuteOfDay(parts.at(0));
    const std::optional<int> end = minuteOfDay(parts.at(1));
    if (!start || !end)
        return false;
    // Compared in milliseconds after midnight, so 13:00:00.000 is neither
    // after a 13h00 start nor before a 13h00 end. Minutes past 59 and "24h00"
    // simply run on past the hour, as a clock would.
    const qint64 moment = now.time().msecsSinceStartOfDay();
    // "08h00-13h00" gives 480 and 780 minutes, so the moment must lie strictly between 28800000
    // and 46800000. The products are 64-bit because an int overflows above 35791 minutes.
    return moment > qint64(*start) * 60000 && moment < qint64(*end) * 60000;
}

// Names Monday to Friday only; 6 and 7 fall to "Dia", unlike in EscalaAdmin::dayName.
QString weekdayName(int day)
{
    switch (day) {
    case 1: return QStringLiteral("Segunda");
    case 2: return QStringLiteral("Terça");
    case 3: return QStringLiteral("Quarta");
    case 4: return QStringLiteral("Quinta");
    case 5: return QStringLiteral("Sexta");
    default: return QStringLiteral("Dia");
    }
}

QList<DoctorHits> searchDoctors(const ScheduleSet &schedules, const QString &text)
{
    // An empty text is contained in every name, so it lists all doctors with a weekday shift.
    const QString needle = text.toLower();
    QList<DoctorHits> doctors;
    for (const auto &[key, unit] : schedules) {
        Q_UNUSED(key);
        for (const auto &[cellKey, entries] : unit.schedule) {
            const std::optional<CellKey> cell = UnitSchedule::splitCellKey(cellKey);
            if (!cell)
                continue;
            for (const DoctorEntry &doctor : entries) {
                if (!doctor.name.toLower().contains(needle))
                    continue;
                // Matching ignores case but grouping does not: "Ana" and "ana" become two results.
                auto byName = std::find_if(doctors.begin(), doctors.end(),
                                           [&](const DoctorHits &d) { return d.name == doctor.name; });
                if (byName == doctors.end()) {
                    doctors.append(DoctorHits{doctor.name, {}});
                    // Taken again because append may reallocate the list and invalidate the
                    // iterator.
                    byName = doctors.end() - 1;
                }
                const QString &unitTitle = unit.title;
                // Units are told apart by title, so two with the same title share one group.
                auto byUnit = std::find_if(byName->units.begin(), byName->units.end(),
                                           [&](const UnitHits &u) { return u.unitTitle == unitTitle; });
                if (byUnit == byName->units.end()) {
                    byName->units.append(UnitHits{unit.title, {}});
                    byUnit = byName->units.end() - 1;
                }
                byUnit->hits.append(ShiftHit{cell->day, cell->slot, doctor.notes});
            }
        }
    }
    // Sorted by day alone; the stable sort keeps shifts of the same day in the order they were
    // found.
    for (DoctorHits &doctor : doctors)
        for (UnitHits &unit : doctor.units)
            std::stable_sort(unit.hits.begin(), unit.hits.end(),
                             [](const ShiftHit &a, const ShiftHit &b) { return a.day < b.day; });
    return doctors;
}

} // namespace EscalaMedica
