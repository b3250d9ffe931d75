/*
 * Decodes a link; an absent or null title or address becomes empty, but a number there throws.
 */
#include "models/information/useful_link_model.h"

using namespace JsonRead;

UsefulLink UsefulLink::fromJson(const Json &json)
{
    object(json, "UsefulLink");
    UsefulLink l;
    l.id = requireInt(json, "id");
    l.title = stringOr(json, "title", QString());
    l.url = stringOr(json, "url", QString());
    return l;
}
