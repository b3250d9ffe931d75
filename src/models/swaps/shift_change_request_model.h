#pragma once

#include "models/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

// The states of a shift-swap request, in the order of the workflow.
namespace ShiftChangeStatus {
inline const QString PendingSwapUserApproval = QStringLiteral("pending_swap_user_approval");   // the colleague's turn
inline const QString PendingHrApproval = QStringLiteral("pending_hr_approval");                 // HR's turn
inline const QString Approved = QStringLiteral("approved");   // final; the receipt may be fetched
inline const QString Denied = QStringLiteral("denied");       // final
inline const QString Unknown = QStringLiteral("unknown");     // what a request without status reads as
} // namespace ShiftChangeStatus

// A shift-swap request as the backend delivers it; read-only.
struct ShiftChangeRequest {
    int id = 0;
    int requesterUserId = 0;
    // The colleague asked to swap; no value when the backend leaves it out.
    std::optional<int> swapUserId;
    QString requesterUserName = QStringLiteral("Desconhecido");
    QString swapUserName = QStringLiteral("Desconhecido");
    QString originalDate;                          // "dd/MM/yyyy" as the form wrote it
    std::optional<QString> originalShiftStart;     // "HH:mm"
    std::optional<QString> originalShiftEnd;
    QString newDate;
    std::optional<QString> newShiftStart;
    std::optional<QString> newShiftEnd;
    QString reason;
    QString observations;
    QString status = ShiftChangeStatus::Unknown;
    std::optional<QString> justification;          // HR's reason for a refusal
    QDateTime createdAt;                           // the moment of reading when the backend gives none

    // Strict: a present value of another type fails, also for the members
    // that are checked but not kept (the four break times). `created_at` must
    // be an ISO 8601 text.
    static ShiftChangeRequest fromJson(const Json &json);

    bool operator==(const ShiftChangeRequest &) const = default;
};
