/*
 * Decodes a manual; only the id is mandatory, while absent or null texts become empty.
 */
#include "models/information/manual_model.h"

using namespace JsonRead;

Manual Manual::fromJson(const Json &json)
{
    object(json, "Manual");
    Manual m;
    m.id = requireInt(json, "id");
    m.title = stringOr(json, "title", QString());
    m.fileUrl = stringOr(json, "file_url", QString());
    return m;
}
