/*
 * Builds a ShiftChangeRequest from one JSON object in a single pass, with no state kept between
 * calls. Absent members take defaults, while a present value of the wrong type throws, so the
 * caller gets a whole record or an exception, never a half-filled one.
 */
#include "models/swaps/shift_change_request_model.h"

using namespace JsonRead;

namespace {

// The fallback is the moment of this call, so the same reply without `created_at`, read twice, can
// give records that operator== tells apart.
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
    // Stays without a value when absent, where the requester's id above falls back to 0.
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
    // Not checked against the ShiftChangeStatus texts: a status outside that list still decodes
    // and is kept as it came.
    r.status = stringOr(json, "status", ShiftChangeStatus::Unknown);
    r.justification = optionalString(json, "justification");
    r.createdAt = createdAtOrNow(json);
    // Checked for their type only: no screen shows a break time.
    for (const char *key : {"original_break_start", "original_break_end", "new_break_start", "new_break_end"})
        optionalString(json, key);
    return r;
}
