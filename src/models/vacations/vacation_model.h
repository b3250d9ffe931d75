#pragma once

#include "models/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One vacation period of an employee ("férias"), as GET /api/ferias gives
// it. `id`, `start_date` and `end_date` are required; a missing or null
// `user_name` reads "Nome não encontrado", a missing `status`
// "desconhecido". A date-only text is midnight in local time; a text with
// "Z" or an offset keeps that zone, so `startDate.date()` is the calendar
// day that zone gives.
struct VacationEntry {
    int id = 0;
    QString userName;
    std::optional<QString> departmentName;
    QDateTime startDate;
    QDateTime endDate;
    QString status;
    std::optional<QString> observations;

    // Observations present and not empty.
    bool hasObservations() const { return observations && !observations->isEmpty(); }

    static VacationEntry fromJson(const Json &json);
};

namespace VacationStatus {
// The only status that can be decided or re-dated.
inline const QString requested = QStringLiteral("solicitada");
inline const QString approved = QStringLiteral("aprovada");
inline const QString rejected = QStringLiteral("rejeitada");
inline const QString unknown = QStringLiteral("desconhecido");
} // namespace VacationStatus

namespace VacationDates {
// A date-time text of the backend in the zone it names: date-only and
// zone-less texts local, "Z" UTC, "+hh:mm" / "-hh:mm" that offset.
std::optional<QDateTime> parse(const QString &text);
// A picked day as the backend takes it: local midnight without a zone,
// "2025-07-10T00:00:00.000".
QString toIso(QDate day);
} // namespace VacationDates
