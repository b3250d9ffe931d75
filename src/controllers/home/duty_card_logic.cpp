/*
 * Turns the raw JSON rows of today's duties into the lines, chips and counts of the card, with no
 * state of its own. Swaps are matched to a row by name and unit, and statuses by an id composed
 * from the row's own texts. viewModel() combines these into one line, whose shift part shiftOf()
 * and ShiftTime can later read back. The current time and date are passed in, so equal input gives
 * equal results.
 */
#include "controllers/home/duty_card_logic.h"

#include "models/iso_date_time.h"
#include "utils/doctor_name.h"

#include <QLocale>
#include <QSet>

#include <algorithm>

namespace DutyCard {

namespace {

// The member `key` when it is a text.
std::optional<QString> text(const Json &obj, const char *key) { return JsonRead::textIfString(obj, key); }

// The fallback replaces a member that is missing or not a text; an empty text is kept as it is.
QString textOr(const Json &obj, const char *key, const QString &fallback)
{
    return text(obj, key).value_or(fallback);
}

QString rowName(const Json &row) { return textOr(row, "name", QStringLiteral("N/A")); }
QString rowUnit(const Json &row) { return textOr(row, "unit", QStringLiteral("N/A")); }

// Gives for example "Ana-UTI-07h00-19h00". The same text is compared with the backend's "duty_id"
// and handed on when a status is set, so a change to its format would detach rows from the
// statuses already stored.
QString dutyIdOf(const Json &row)
{
    return rowName(row) + QLatin1Char('-') + rowUnit(row) + QLatin1Char('-') + shiftText(row);
}

// The result points into `swaps` and is valid only while that list is alive and unchanged. Blanks
// around names and units are ignored, a swap lacking either text cannot match, and the first match
// wins.
const Json *findSwap(const QList<Json> &swaps, const QString &name, const QString &unit)
{
    const QString wantedName = name.trimmed();
    const QString wantedUnit = unit.trimmed();
    for (const Json &swap : swaps) {
        const std::optional<QString> from = text(swap, "from");
        const std::optional<QString> swapUnit = text(swap, "unit");
        if (from && swapUnit && from->trimmed() == wantedName && swapUnit->trimmed() == wantedUnit)
            return &swap;
    }
    return nullptr;
}

const Json *findStatus(const QList<Json> &statuses, const QString &dutyId)
{
    for (const Json &status : statuses) {
        // The comparison is exact, with no trimming, and a status without a "duty_id" text equals
        // no id.
        if (text(status, "duty_id") == dutyId)
            return &status;
    }
    return nullptr;
}

// Hours and minutes of "07h00" / "07:00"; nothing for anything else.
std::optional<QTime> timeOfDay(QString part)
{
    part.replace(QLatin1Char('h'), QLatin1Char(':'));
    const QStringList pieces = part.split(QLatin1Char(':'));
    if (pieces.size() < 2)
        return std::nullopt;
    bool hoursOk = false;
    bool minutesOk = false;
    const int hours = pieces.at(0).trimmed().toInt(&hoursOk);
    const int minutes = pieces.at(1).trimmed().toInt(&minutesOk);
    // "07h" becomes "07:" and splits into "07" and an empty piece, which is no number, so it is
    // rejected here. "24:00" gets past this test but is no valid QTime.
    if (!hoursOk || !minutesOk)
        return std::nullopt;
    const QTime time(hours, minutes);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

} // namespace

QString shiftText(const Json &row)
{
    // An empty "shift_time" counts as missing, and "details" takes its place. With neither, the
    // shift is an empty text.
    const std::optional<QString> shift = text(row, "shift_time");
    if (shift && !shift->isEmpty())
        return *shift;
    return textOr(row, "details", QString());
}

DutyViewModel viewModel(const Json &row, const QList<Json> &swaps, const QList<Json> &statuses, const QDateTime &now)
{
    DutyViewModel m;
    m.scheduledName = rowName(row);
    m.unit = rowUnit(row);
    m.dutyId = dutyIdOf(row);

    // Matching uses the scheduled doctor, even though the line may end up showing the one who
    // comes in.
    const Json *swap = findSwap(swaps, m.scheduledName, m.unit);
    m.swapped = swap != nullptr;
    QString onDuty = m.scheduledName;
    if (swap) {
        // A swap that names nobody coming in leaves the scheduled doctor shown.
        const std::optional<QString> to = text(*swap, "to");
        if (to && !to->trimmed().isEmpty())
            onDuty = *to;
        m.note = QStringLiteral("Em troca com ") + m.scheduledName;
    }

    const Json *entry = findStatus(statuses, m.dutyId);
    const std::optional<QString> status = entry ? text(*entry, "status") : std::nullopt;
    // A duty with no entry, or whose entry has no status text, is taken as `present`.
    m.status = status.value_or(present);

    if (entry) {
        const std::optional<QString> by = text(*entry, "confirmed_by_name");
        const std::optional<QString> at = text(*entry, "confirmed_at");
        const std::optional<QDateTime> moment = at && !at->isEmpty() ? IsoDateTime::parse(*at) : std::nullopt;
        // A confirmation or ending replaces the swap note, but only when both the name and a
        // readable time are known. Otherwise the swap note stays, or the note remains empty.
        if (by && moment && (m.status == confirmed || m.status == ended)) {
            // The clock time is shown in the local zone. In a zone three hours behind UTC, a
            // confirmation at 10:00 UTC seen at 09:10 local time reads "há 2h (às 07:00)".
            const QDateTime local = moment->toLocalTime();
            const QString verb = m.status == confirmed ? QStringLiteral("Confirmado por ") : QStringLiteral("Encerrado por ");
            m.note = verb + *by + QLatin1Char(' ') + formatElapsedTime(local, now) + QStringLiteral(" (às ")
                + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(local.time(), QStringLiteral("HH:mm"))
                + QLatin1Char(')');
        }
    }

    // shiftOf() cuts at this separator, so the two must change together.
    m.shiftLine = shiftText(row) + QStringLiteral(" | ") + m.unit;
    m.shownName = shortDoctorName(onDuty);
    return m;
}

QString formatElapsedTime(const QDateTime &moment, const QDateTime &now)
{
    // Each unit is rounded down: 90000 seconds give "há 1d" and 5400 give "há 1h". At 5 minutes 59
    // seconds the whole minutes are 5, so it is still "agora há pouco"; "há 6m" is the first count
    // shown. A moment in the future gives a negative number and ends as "agora mesmo".
    const qint64 seconds = moment.secsTo(now);
    if (seconds >= 24 * 3600)
        return QStringLiteral("há %1d").arg(seconds / (24 * 3600));
    if (seconds >= 3600)
        return QStringLiteral("há %1h").arg(seconds / 3600);
    const qint64 minutes = seconds / 60;
    if (minutes > 5)
        return QStringLiteral("há %1m").arg(minutes);
    if (minutes >= 1)
        return QStringLiteral("agora há pouco");
    return QStringLiteral("agora mesmo");
}

QString shiftOf(const QString &shiftLine)
{
    if (!shiftLine.contains(QLatin1Char('|')))
        return shiftLine;
    // The first separator decides: "07h00-19h00 | UTI" yields "07h00-19h00", and a line that
    // begins with the separator yields an empty text.
    const qsizetype cut = shiftLine.indexOf(QStringLiteral(" | "));
    return cut < 0 ? shiftLine : shiftLine.left(cut);
}

ShiftTime ShiftTime::fromString(const QString &text, const QDate &today)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    const std::optional<QTime> start = parts.size() >= 2 ? timeOfDay(parts.at(0)) : std::nullopt;
    const std::optional<QTime> end = parts.size() >= 2 ? timeOfDay(parts.at(1)) : std::nullopt;
    // An unreadable shift gets the same moment as start and end. isRunning() excludes both bounds,
    // so no time can lie between them and the shift never counts as running.
    if (!start || !end) {
        const QDateTime past = QDateTime::fromSecsSinceEpoch(0);
        return {past, past};
    }
    return {QDateTime(today, *start), QDateTime(today, *end)};
}

bool ShiftTime::isRunning(const QDateTime &now) const { return now > start && now < end; }

bool mayAct(const std::optional<UserProfile> &profile)
{
    if (!profile)
        return false;
    // The role decides first; any other role may act only if its function name matches exactly,
    // including upper and lower case.
    switch (profile->cargo) {
    case UserRole::admin:
    case UserRole::master:
    case UserRole::coordenador:
    case UserRole::gerente:
        return true;
    default:
        return profile->funcaoNome == QStringLiteral("Recepcionista Master");
    }
}

QStringList unitChips(const QList<Json> &rows)
{
    QStringList units;
    QSet<QString> seen;
    for (const Json &row : rows) {
        const QString unit = rowUnit(row);
        if (!seen.contains(unit)) {
            seen.insert(unit);
            units << unit;
        }
    }
    // By character code: upper case before lower case, accented letters after.
    std::sort(units.begin(), units.end(), [](const QString &a, const QString &b) { return a.compare(b) < 0; });
    // Added after sorting, so that it stays first whatever the units are called.
    units.prepend(allUnitsChip);
    return units;
}

Counter counter(const QList<Json> &rows, const QList<Json> &statuses, const std::optional<QString> &unit)
{
    Counter c;
    for (const Json &row : rows) {
        if (unit && rowUnit(row) != *unit)
            continue;
        // Each row counts, duplicates included. Of three rows with one confirmed, one ended and
        // one without a status, the result is 1 confirmed of 3, since an ended duty no longer has
        // the confirmed status.
        ++c.total;
        const Json *entry = findStatus(statuses, dutyIdOf(row));
        if (entry && text(*entry, "status") == confirmed)
            ++c.confirmed;
    }
    return c;
}

} // namespace DutyCard
