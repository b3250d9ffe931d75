/*
 * Decodes a study card whose four members must all be present; the first bad one throws
 * DecodingError.
 */
#include "models/education/anki_model.h"

using namespace JsonRead;

AnkiCard AnkiCard::fromJson(const Json &json)
{
    object(json, "AnkiCard");
    requireInt(json, "id");
    AnkiCard card;
    card.category = requireString(json, "category");
    card.front = requireString(json, "front");
    card.back = requireString(json, "back");
    return card;
}
