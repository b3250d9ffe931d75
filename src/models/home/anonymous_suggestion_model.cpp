/*
 * Decodes a suggestion by aggregate initialization, so the two values must follow the order of the
 * fields.
 */
#include "models/home/anonymous_suggestion_model.h"

#include "models/iso_date_time.h"

using namespace JsonRead;

AnonymousSuggestion AnonymousSuggestion::fromJson(const Json &json)
{
    object(json, "AnonymousSuggestion");
    requireInt(json, "id");
    return {requireString(json, "suggestion_text"), IsoDateTime::require(json, "created_at")};
}
