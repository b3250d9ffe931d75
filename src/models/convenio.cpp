/*
 * Decodes a plan strictly: a missing, null or non-text member throws DecodingError.
 */
#include "models/convenio.h"

using namespace JsonRead;

Convenio Convenio::fromJson(const Json &json)
{
    object(json, "Convenio");
    Convenio c;
    c.id = requireString(json, "id");
    c.name = requireString(json, "name");
    return c;
}
