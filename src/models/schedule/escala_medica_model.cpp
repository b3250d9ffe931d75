/*
 * Reads the units' weekly duty schedules, their weekend rotas and the doctor swap records from
 * JSON, and writes doctor entries back. A set of schedules is read unit by unit, each unit cell by
 * cell, and weekday and weekend cells share one reader for their doctors. Weekday cells are stored
 * under a text key made of day and slot, which cellKey builds and splitCellKey takes apart, so the
 * two must change together.
 */
#include "models/schedule/escala_medica_model.h"

#include "utils/json.h"

using namespace JsonRead;

namespace {

// A list of texts that may be absent or null (empty list); any other type,
// or a non-text element, fails.
QStringList stringListOr(const Json &obj, std::string_view key)
{
    if (!present(obj, key))
        return {};
    return requireStringList(obj, key);
}

// The text form of a scalar weekend cell: a text as it is, anything else as
// JSON writes it (2 gives "2", null gives "null").
QString cellText(const Json &value)
{
    if (value.is_string())
        return qstr(value.get<std::string>());
    // The replace handler puts a substitute character for invalid UTF-8, where the default handler
    // would throw.
    return qstr(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

QList<DoctorEntry> doctorList(const Json &array, std::string_view what)
{
    return list(array, what, &DoctorEntry::fromJson);
}

} // namespace

DoctorEntry DoctorEntry::fromJson(const Json &json)
{
    object(json, "DoctorEntry");
    DoctorEntry d;
    d.name = requireString(json, "name");
    d.HorarioInicioFim = optionalString(json, "HorarioInicioFim");
    d.notes = optionalString(json, "notes");
    d.horarioId = optionalInt(json, "horarioId");
    return d;
}

Json DoctorEntry::toJson() const
{
    Json j = Json::object();
    j["name"] = toJsonValue(name);
    j["HorarioInicioFim"] = toJsonValue(HorarioInicioFim);
    j["notes"] = toJsonValue(notes);
    // Both branches are wrapped in Json because an int and nullptr have no common type for the
    // conditional.
    j["horarioId"] = horarioId ? Json(*horarioId) : Json(nullptr);
    return j;
}

std::optional<QString> DoctorEntry::hours() const
{
    // The backend's ways of saying no hours are folded together here and not while reading, so
    // toJson still sends back the text as it came.
    if (!HorarioInicioFim || HorarioInicioFim->isEmpty() || *HorarioInicioFim == QLatin1String("null"))
        return std::nullopt;
    return HorarioInicioFim;
}

WeekendSchedule WeekendSchedule::fromJson(const Json &json)
{
    object(json, "WeekendSchedule");
    WeekendSchedule w;
    w.title = requireString(json, "title");
    w.headers = requireStringList(json, "headers");
    // Rows are checked by hand because their cells mix types, which a reader for lists of one type
    // could not take. An empty list of rows is valid.
    if (!present(json, "rows"))
        throw DecodingError(QStringLiteral("campo obrigatório \"rows\" ausente"));
    const Json &rows = json.at("rows");
    if (!rows.is_array())
        throw DecodingError(QStringLiteral("campo \"rows\": esperada uma lista"));
    w.rows.reserve(static_cast<qsizetype>(rows.size()));
    for (const Json &row : rows) {
        if (!row.is_array())
            throw DecodingError(QStringLiteral("campo \"rows\": cada linha deve ser uma lista"));
        QList<WeekendCell> cells;
        cells.reserve(static_cast<qsizetype>(row.size()));
        for (const Json &cell : row) {
            // The JSON type alone decides the cell's kind, not its column: an array becomes
            // doctors, even when empty, and anything else becomes text. A row may have any number
            // of cells.
            if (cell.is_array())
                cells.append(doctorList(cell, "rows"));
            else
                cells.append(cellText(cell));
        }
        w.rows.append(std::move(cells));
    }
    return w;
}

UnitSchedule UnitSchedule::fromJson(const Json &json)
{
    object(json, "UnitSchedule");
    UnitSchedule u;
    u.id = intOr(json, "id", 0);
    u.title = requireString(json, "title");
    u.weekdays = stringListOr(json, "weekdays");
    u.timeSlots = stringListOr(json, "timeSlots");

    // Only an object is read; any other value stands for an empty schedule.
    const auto scheduleIt = json.find("schedule");
    // The comparison with end() must come first, since the iterator cannot be dereferenced when
    // the member is missing.
    if (scheduleIt != json.end() && scheduleIt->is_object()) {
        for (const auto &[key, cell] : scheduleIt->items()) {
            // The path names the cell in error messages, for example "schedule.1-08h00-13h00".
            const std::string what = "schedule." + key;
            if (!cell.is_array())
                throw DecodingError(QStringLiteral("campo \"%1\": esperada uma lista").arg(qstr(what)));
            // The key is stored as it came, without a check that it splits into day and slot; a
            // key of another form is kept, but doctorsAt will not find it.
            u.schedule.insert(qstr(key), doctorList(cell, what));
        }
    }

    // An absent or null rota leaves the optional empty, while a malformed one fails the whole
    // unit.
    if (present(json, "weekendSchedule"))
        u.weekendSchedule = WeekendSchedule::fromJson(json.at("weekendSchedule"));
    return u;
}

OrderedMap<UnitSchedule> UnitSchedule::parseScheduleSet(const Json &json)
{
    object(json, "escalas");
    OrderedMap<UnitSchedule> set;
    // An exception from any unit leaves the loop before the set is returned, so callers get no
    // partial result.
    for (const auto &[key, unit] : json.items())
        set.insert(qstr(key), fromJson(unit));
    return set;
}

QString UnitSchedule::cellKey(int day, const QString &slot)
{
    return QString::number(day) + QLatin1Char('-') + slot;
}

std::optional<CellKey> UnitSchedule::splitCellKey(const QString &key)
{
    // The slot may contain hyphens itself, so only the first one separates: "1-08h00-13h00" gives
    // day 1 and slot "08h00-13h00".
    const qsizetype hyphen = key.indexOf(QLatin1Char('-'));
    if (hyphen < 0)
        return std::nullopt;
    bool ok = false;
    const int day = key.left(hyphen).toInt(&ok);
    // A key that starts with a hyphen ends here too, because the empty text before it is not a
    // number. The range of the day is not checked.
    if (!ok)
        return std::nullopt;
    return CellKey{day, key.mid(hyphen + 1)};
}

QList<DoctorEntry> UnitSchedule::doctorsAt(int day, const QString &slot) const
{
    // The pointer refers into the schedule, so the cell is returned as a copy that later edits to
    // the schedule do not affect.
    const QList<DoctorEntry> *cell = schedule.find(cellKey(day, slot));
    return cell ? *cell : QList<DoctorEntry>();
}

// No member is required: a missing one gives 0 or an empty text, so an incomplete record still
// appears in its month.
TrocaPlantao TrocaPlantao::fromJson(const Json &json)
{
    object(json, "TrocaPlantao");
    TrocaPlantao t;
    t.id = intOr(json, "id", 0);
    t.date = stringOr(json, "date", QString());
    t.unit = stringOr(json, "unit", QString());
    t.time = stringOr(json, "time", QString());
    t.from = stringOr(json, "from", QString());
    t.to = stringOr(json, "to", QString());
    return t;
}
