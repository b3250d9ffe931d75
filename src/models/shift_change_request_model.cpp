/*
 * Turns a shift-swap reply into a ShiftChangeRequest and picks the label, colours and icon for a
 * status. fromJson() fills one record member by member and leaves `created_at` to
 * createdAtOrNow(). The status stays the backend's text, so shiftChangeStatusStyle() compares
 * strings and ends in a fallback for a text it does not know. Neither step keeps state between
 * calls.
 */
#include "models/shift_change_request_model.h"

using namespace JsonRead;

// The first match wins. The status that waits for the colleague has its own style only in the
// OwnRequests table; with another table it falls through to the last return, "Desconhecido".
// Colours are written as 0xAARRGGBB, so the leading FF makes them opaque: 0xFFE3F2FD is red 227,
// green 242, blue 253.
ShiftChangeStatusStyle shiftChangeStatusStyle(const QString &status, ShiftChangeStatusTable table)
{
    if (status == ShiftChangeStatus::PendingSwapUserApproval && table == ShiftChangeStatusTable::OwnRequests)
        return {QStringLiteral("Aguardando Colega"), QColor::fromRgba(0xFFFFF3E0), QColor::fromRgba(0xFFEF6C00),
                QStringLiteral("person_search")};
    if (status == ShiftChangeStatus::PendingHrApproval)
        return {QStringLiteral("Aguardando RH"), QColor::fromRgba(0xFFE3F2FD), QColor::fromRgba(0xFF1565C0),
                QStringLiteral("admin_panel_settings")};
    if (status == ShiftChangeStatus::Approved)
        return {QStringLiteral("Aprovada"), QColor::fromRgba(0xFFE8F5E9), QColor::fromRgba(0xFF2E7D32), QStringLiteral("check_circle")};
    if (status == ShiftChangeStatus::Denied)
        return {QStringLiteral("Recusada"), QColor::fromRgba(0xFFFFEBEE), QColor::fromRgba(0xFFC62828), QStringLiteral("cancel")};
    return {QStringLiteral("Desconhecido"), QColor::fromRgba(0xFFEEEEEE), QColor::fromRgba(0xFF424242), QStringLiteral("help")};
}

namespace {

// Falls back to the clock only when there is no text. A text that does not parse throws
// DecodingError and is quoted in the message: "2025-07-10T08:30:00.250Z" is accepted, "10/07/2025"
// throws.
QDateTime createdAtOrNow(const Json &json)
{
    const std::optional<QString> text = optionalString(json, "created_at");
    if (!text)
        return QDateTime::currentDateTime();
    const QDateTime moment = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!moment.isValid())
        throw DecodingError(QStringLiteral("campo \"created_at\": data ISO 8601 inválida: %1").arg(*text));
    return moment;
}

} // namespace

ShiftChangeRequest ShiftChangeRequest::fromJson(const Json &json)
{
    object(json, "ShiftChangeRequest");
    ShiftChangeRequest r;
    r.id = intOr(json, "id", 0);
    r.requesterUserId = intOr(json, "requester_user_id", 0);
    r.swapUserId = optionalInt(json, "swap_user_id");
    r.requesterUserName = stringOr(json, "requester_user_name", QStringLiteral("Desconhecido"));
    r.swapUserName = stringOr(json, "swap_user_name", QStringLiteral("Desconhecido"));
    r.originalDate = stringOr(json, "original_date", QString());
    r.originalShiftStart = optionalString(json, "original_shift_start");
    r.originalShiftEnd = optionalString(json, "original_shift_end");
    r.newDate = stringOr(json, "new_date", QString());
    r.newShiftStart = optionalString(json, "new_shift_start");
    r.newShiftEnd = optionalString(json, "new_shift_end");
    r.reason = stringOr(json, "reason", QString());
    r.observations = stringOr(json, "observations", QString());
    r.status = stringOr(json, "status", ShiftChangeStatus::Unknown);
    r.justification = optionalString(json, "justification");
    r.createdAt = createdAtOrNow(json);
    // Checked for their type only: no screen shows a break time.
    for (const char *key : {"original_break_start", "original_break_end", "new_break_start", "new_break_end"})
        optionalString(json, key);
    return r;
}
