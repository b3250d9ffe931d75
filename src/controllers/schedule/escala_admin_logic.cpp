/*
 * Works out the editor's changes on plain data, without sending or emitting anything. Weekday
 * cells are found by the key made of day and slot. Weekend cells are found by comparing a row's
 * label with weekLabel's text and then taking a column: 0 is the label, 1 Saturday, 2 Sunday. The
 * drag functions carry a doctor and its source cell between widgets as JSON bytes.
 */
#include "controllers/schedule/escala_admin_logic.h"

#include "services/http_client.h"

#include <QMimeData>

namespace EscalaAdmin {

QString dayName(int day)
{
    switch (day) {
    case 1:
        return QStringLiteral("Segunda");
    case 2:
        return QStringLiteral("Terça");
    case 3:
        return QStringLiteral("Quarta");
    case 4:
        return QStringLiteral("Quinta");
    case 5:
        return QStringLiteral("Sexta");
    case 6:
        return QStringLiteral("Sábado");
    case 7:
        return QStringLiteral("Domingo");
    default:
        return QStringLiteral("Dia");
    }
}

// Compares each unit's own id, not the map key. The pointer leads into the set, so it must not be
// kept once the set is replaced.
UnitSchedule *unitById(ScheduleSet &schedules, int unitId)
{
    for (auto &[key, unit] : schedules)
        if (unit.id == unitId)
            return &unit;
    return nullptr;
}

const UnitSchedule *unitById(const ScheduleSet &schedules, int unitId)
{
    for (const auto &[key, unit] : schedules)
        if (unit.id == unitId)
            return &unit;
    return nullptr;
}

bool applyLocalMove(ScheduleSet &schedules, const DoctorDragData &drag, int targetUnitId, int targetDay,
                    const QString &targetSlot)
{
    // All three must match: the same day and slot in another unit is a real move.
    if (drag.unitId == targetUnitId && drag.dayOfWeek == targetDay && drag.timeSlot == targetSlot)
        return false;
    if (UnitSchedule *source = unitById(schedules, drag.unitId)) {
        if (QList<DoctorEntry> *cell = source->schedule.find(UnitSchedule::cellKey(drag.dayOfWeek, drag.timeSlot)))
            cell->removeIf([&](const DoctorEntry &entry) { return entry.name == drag.doctor.name; });
    }
    // The source cell's pointer is no longer used here, which matters because `[]` may add a cell
    // to the same unit's map.
    if (UnitSchedule *target = unitById(schedules, targetUnitId))
        target->schedule[UnitSchedule::cellKey(targetDay, targetSlot)].append(drag.doctor);
    return true;
}

std::optional<int> weekNumber(const QString &label)
{
    QString digits = label;
    digits.remove(QChar(0x00BA));   // º
    // Nine digits give at most 999999999, which fits an int, so toInt below cannot overflow.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    // Only ASCII digits pass, so "-1" and " 2" give no value.
    for (const QChar c : digits)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return digits.toInt();
}

QString weekLabel(int week) { return QString::number(week) + QChar(0x00BA); }

QString rowLabel(const QList<WeekendCell> &row)
{
    // Guards `at(0)`, which needs at least one cell.
    if (row.isEmpty())
        return {};
    if (const auto *text = std::get_if<QString>(&row.at(0)))
        return *text;
    return {};
}

QList<int> offeredWeeks(const std::optional<WeekendSchedule> &weekend)
{
    QList<int> weeks{1, 2, 3, 4, 5};
    if (!weekend)
        return weeks;
    // Rows "2º" and "5º" leave 1, 3 and 4. A number outside 1 to 5 removes nothing.
    for (const QList<WeekendCell> &row : weekend->rows)
        if (const std::optional<int> week = weekNumber(rowLabel(row)))
            weeks.removeAll(*week);
    return weeks;
}

QList<DoctorEntry> weekendDoctors(const UnitSchedule &unit, int week, int day)
{
    if (!unit.weekendSchedule)
        return {};
    // Rows are matched by exact text, so week 2 finds "2º" but not "02º", although weekNumber
    // reads both as 2.
    const QString label = weekLabel(week);
    for (const QList<WeekendCell> &row : unit.weekendSchedule->rows) {
        if (rowLabel(row) != label)
            continue;
        const qsizetype column = day == 6 ? 1 : 2;
        if (column < row.size())
            if (const auto *doctors = std::get_if<QList<DoctorEntry>>(&row.at(column)))
                return *doctors;
        return {};
    }
    return {};
}

bool replaceWeekendCell(UnitSchedule &unit, int week, int day, const QList<DoctorEntry> &doctors)
{
    if (!unit.weekendSchedule || (day != 6 && day != 7))
        return false;
    const QString label = weekLabel(week);
    for (QList<WeekendCell> &row : unit.weekendSchedule->rows) {
        if (rowLabel(row) != label)
            continue;
        const qsizetype column = day == 6 ? 1 : 2;
        // Fills a short row up to the column: a row with only its label gets two empty lists for a
        // Sunday, so Saturday exists as well and index 2 is valid.
        while (row.size() <= column)
            row.append(QList<DoctorEntry>{});
        row[column] = doctors;
        return true;
    }
    return false;
}

int removeWeekendRows(UnitSchedule &unit, int week)
{
    if (!unit.weekendSchedule)
        return 0;
    const QString label = weekLabel(week);
    return int(unit.weekendSchedule->rows.removeIf(
        [&](const QList<WeekendCell> &row) { return rowLabel(row) == label; }));
}

QList<DoctorEntry> doctorsFromJson(const Json &list)
{
    return JsonRead::list(list, "doctors", &DoctorEntry::fromJson);
}

QByteArray encodeDrag(const DoctorDragData &data)
{
    // decodeDrag requires these same keys, so the two must change together.
    Json json = Json::object();
    json["unitId"] = data.unitId;
    json["dayOfWeek"] = data.dayOfWeek;
    json["timeSlot"] = stdstr(data.timeSlot);
    json["doctor"] = data.doctor.toJson();
    return QByteArray::fromStdString(json.dump());
}

std::optional<DoctorDragData> decodeDrag(const QByteArray &bytes)
{
    // A parse error or a missing field throws and ends as no value, so a half-filled record never
    // gets out.
    try {
        const Json json = Json::parse(bytes.toStdString());
        DoctorDragData data;
        data.unitId = JsonRead::requireInt(json, "unitId");
        data.dayOfWeek = JsonRead::requireInt(json, "dayOfWeek");
        data.timeSlot = JsonRead::requireString(json, "timeSlot");
        data.doctor = DoctorEntry::fromJson(json.at("doctor"));
        return data;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

std::optional<DoctorDragData> decodeDrag(const QMimeData *mime)
{
    if (!mime || !mime->hasFormat(dragMimeType))
        return std::nullopt;
    return decodeDrag(mime->data(dragMimeType));
}

} // namespace EscalaAdmin
