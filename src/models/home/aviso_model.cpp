/*
 * Decodes an alert: the members up to `created_at` must be present and non-null, the last two may
 * be missing or null, yet a wrong type in them still throws.
 */
#include "models/home/aviso_model.h"

#include "models/iso_date_time.h"

using namespace JsonRead;

Aviso Aviso::fromJson(const Json &json)
{
    object(json, "Aviso");
    Aviso a;
    a.id = requireInt(json, "id");
    a.title = requireString(json, "title");
    a.subtitle = requireString(json, "subtitle");
    a.type = requireString(json, "type");
    a.createdAt = IsoDateTime::require(json, "created_at");
    a.noticeId = optionalInt(json, "notice_id");
    a.authorName = optionalString(json, "author_name");
    return a;
}
