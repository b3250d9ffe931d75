#pragma once

#include "models/json_read.h"
#include "models/usuario_perfil_model.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of today's duty card, without widgets: how a schedule row, the
// day's swaps and the duty statuses become one line of the card, the shift
// under way, the elapsed-time phrase, the unit chips and the counter.
//
//     const DutyCard::DutyViewModel m = DutyCard::viewModel(row, swaps, statuses, now);
//     const bool running = DutyCard::ShiftTime::fromString(DutyCard::shiftOf(m.shiftLine), now.date()).isRunning(now);
namespace DutyCard {

inline const QString confirmed = QStringLiteral("confirmado");
inline const QString ended = QStringLiteral("encerrado");
inline const QString present = QStringLiteral("presente");
inline const QString allUnitsChip = QStringLiteral("Todas");

// One line of the card, built from one schedule row.
struct DutyViewModel {
    // "<name>-<unit>-<shift>": the key the statuses are stored under.
    QString dutyId;
    // The doctor actually on duty (the incoming one of a swap), shortened.
    QString shownName;
    // The row's `name`, or "N/A".
    QString scheduledName;
    // The row's `unit`, or "N/A".
    QString unit;
    // "<shift> | <unit>".
    QString shiftLine;
    // "confirmado", "encerrado", or "presente" without a status.
    QString status;
    std::optional<QString> note;
    bool swapped = false;

    bool operator==(const DutyViewModel &) const = default;
};

// The row's shift: its `shift_time` when it is a non-empty text, else its
// `details` (empty without either).
QString shiftText(const Json &row);

// The line of `row`, given today's swaps and statuses (JSON objects as the
// backend sent them) and the current moment (for the elapsed time of a
// confirmation).
DutyViewModel viewModel(const Json &row, const QList<Json> &swaps, const QList<Json> &statuses, const QDateTime &now);

// How long ago `moment` was, in whole units: "há <n>d", "há <n>h", "há <n>m"
// (more than 5 minutes), "agora há pouco" (1 to 5 minutes), "agora mesmo"
// (under a minute, or a moment still to come).
QString formatElapsedTime(const QDateTime &moment, const QDateTime &now);

// The part of a shift line before " | " when the line holds "|"; the whole
// line otherwise.
QString shiftOf(const QString &shiftLine);

// A shift of today: "07h00-19h00" or "07:00-19:00". The end stays on the same
// day as the start, so a shift across midnight never runs. A text that cannot
// be read ("07h-19h", free text) gives a shift far in the past.
struct ShiftTime {
    QDateTime start;
    QDateTime end;

    static ShiftTime fromString(const QString &text, const QDate &today);
    // Strictly after the start and before the end.
    bool isRunning(const QDateTime &now) const;
};

// Whether the signed-in user may confirm, end and swap duties: a profile with
// the role admin, master, coordenador or gerente, or the job function
// "Recepcionista Master".
bool mayAct(const std::optional<UserProfile> &profile);

// The chips over the list: "Todas", then every distinct unit of the rows in
// character-code order.
QStringList unitChips(const QList<Json> &rows);

// The header's counter for the rows of `unit` (all rows without one): how
// many have a "confirmado" status, out of how many.
struct Counter {
    int confirmed = 0;
    int total = 0;
    bool operator==(const Counter &) const = default;
};
Counter counter(const QList<Json> &rows, const QList<Json> &statuses, const std::optional<QString> &unit);

} // namespace DutyCard
