#pragma once

#include "models/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>
#include <utility>
#include <variant>

// A map from text keys to values that keeps the order in which entries were
// added. The backend's replies are read in their member order (the first unit
// and the first month are the screens' defaults), which QMap would lose.
template<typename V>
class OrderedMap {
public:
    using Entry = std::pair<QString, V>;
    using iterator = typename QList<Entry>::iterator;
    using const_iterator = typename QList<Entry>::const_iterator;

    qsizetype size() const { return m_entries.size(); }
    bool isEmpty() const { return m_entries.isEmpty(); }
    bool contains(const QString &key) const { return indexOf(key) >= 0; }

    QStringList keys() const
    {
        QStringList out;
        out.reserve(m_entries.size());
        for (const Entry &e : m_entries)
            out.append(e.first);
        return out;
    }

    // The value under the key, or nullptr.
    V *find(const QString &key)
    {
        const qsizetype i = indexOf(key);
        return i < 0 ? nullptr : &m_entries[i].second;
    }
    const V *find(const QString &key) const
    {
        const qsizetype i = indexOf(key);
        return i < 0 ? nullptr : &m_entries[i].second;
    }

    // The value under the key; a missing key is appended with a default value.
    V &operator[](const QString &key)
    {
        if (V *v = find(key))
            return *v;
        m_entries.append(Entry{key, V{}});
        return m_entries.last().second;
    }

    // Replaces the value of an existing key in place, or appends a new entry.
    void insert(const QString &key, V value)
    {
        if (V *v = find(key))
            *v = std::move(value);
        else
            m_entries.append(Entry{key, std::move(value)});
    }

    bool remove(const QString &key)
    {
        const qsizetype i = indexOf(key);
        if (i < 0)
            return false;
        m_entries.removeAt(i);
        return true;
    }

    const Entry &at(qsizetype i) const { return m_entries.at(i); }
    iterator begin() { return m_entries.begin(); }
    iterator end() { return m_entries.end(); }
    const_iterator begin() const { return m_entries.cbegin(); }
    const_iterator end() const { return m_entries.cend(); }

    bool operator==(const OrderedMap &) const = default;

private:
    qsizetype indexOf(const QString &key) const
    {
        for (qsizetype i = 0; i < m_entries.size(); ++i)
            if (m_entries.at(i).first == key)
                return i;
        return -1;
    }

    QList<Entry> m_entries;
};

// One doctor in a schedule cell. Within a cell a doctor is identified by name.
struct DoctorEntry {
    QString name;
    // The doctor's own hours within the slot ("08:00-12:00"). The backend may
    // also send "" or "null" for no hours; the text is kept as it came.
    std::optional<QString> HorarioInicioFim;
    std::optional<QString> notes;
    std::optional<int> horarioId;   // the backend's reference, sent back unchanged

    static DoctorEntry fromJson(const Json &json);
    // Exactly "name", "HorarioInicioFim", "notes", "horarioId"; absent values as null.
    Json toJson() const;
    // The hours, or no value when absent, empty or the text "null".
    std::optional<QString> hours() const;

    bool operator==(const DoctorEntry &) const = default;
};

// A weekend rota cell: a text (week label, or any scalar in its text form) or
// the doctors of that day.
using WeekendCell = std::variant<QString, QList<DoctorEntry>>;

// The weekend rota of one unit. As the backend fills it, each row is one week
// of the month: cell 0 the label ("2º"), cell 1 Saturday, cell 2 Sunday.
struct WeekendSchedule {
    QString title;
    QStringList headers;
    QList<QList<WeekendCell>> rows;

    static WeekendSchedule fromJson(const Json &json);
    bool operator==(const WeekendSchedule &) const = default;
};

// The day and slot a schedule cell key addresses ("1-08h00-13h00" is day 1,
// slot "08h00-13h00").
struct CellKey {
    int day = 0;     // 1 = Monday …
    QString slot;

    bool operator==(const CellKey &) const = default;
};

// One unit's weekly duty schedule.
struct UnitSchedule {
    int id = 0;
    QString title;
    QStringList weekdays;    // column titles, Monday first
    QStringList timeSlots;   // row titles ("08h00-13h00")
    // Cell key ("<day>-<slot>") to the cell's doctors; empty cells have no entry.
    OrderedMap<QList<DoctorEntry>> schedule;
    std::optional<WeekendSchedule> weekendSchedule;

    static UnitSchedule fromJson(const Json &json);
    // The reply of all schedules (ScheduleSet): an object of unit key to
    // unit, kept in reply order; one bad unit fails the whole set.
    static OrderedMap<UnitSchedule> parseScheduleSet(const Json &json);

    // "<day>-<slot>".
    static QString cellKey(int day, const QString &slot);
    // Splits at the first hyphen only: the day number before it, the slot
    // after it. No value when there is no hyphen or the day is not a number.
    static std::optional<CellKey> splitCellKey(const QString &key);
    // The doctors of a cell (empty when the cell has no entry).
    QList<DoctorEntry> doctorsAt(int day, const QString &slot) const;

    bool operator==(const UnitSchedule &) const = default;
};

// One doctor swap record.
struct TrocaPlantao {
    int id = 0;
    QString date;   // as it comes; written "dd/MM/yyyy" by the swap record dialog
    QString unit;
    QString time;
    QString from;   // the doctor who gives up the shift
    QString to;     // the substitute

    static TrocaPlantao fromJson(const Json &json);
    bool operator==(const TrocaPlantao &) const = default;
};

// Unit key (opaque, as the reply names it) to the unit's schedule, in reply order.
using ScheduleSet = OrderedMap<UnitSchedule>;
// Month label to its swap records, in reply order.
using ShiftChangeSet = OrderedMap<QList<TrocaPlantao>>;

// The payload of a doctor chip dragged in the schedule editor.
struct DoctorDragData {
    int unitId = 0;
    int dayOfWeek = 0;   // 1–5 weekday table; 6 Saturday, 7 Sunday in the weekend table
    QString timeSlot;    // slot text; "weekend_sat_<week>" / "weekend_sun_<week>" on weekends
    DoctorEntry doctor;

    bool operator==(const DoctorDragData &) const = default;
};

// A pair of times picked in the shift cell dialog.
struct TimeRange {
    QTime start;
    QTime end;

    bool operator==(const TimeRange &) const = default;
};
