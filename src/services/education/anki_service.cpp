/*
 * Ties the public card listing to its endpoint: fetchAnkiCards hands back the fetch task directly,
 * and listOf turns each array element into an AnkiCard.
 */
#include "services/education/anki_service.h"

#include "services/http_request.h"

namespace {

const Http::Endpoint kCards = Http::Endpoint("GET", "/api/anki/cards", 200,
                                             Refuse::plain("Falha ao carregar os cartões de estudo."))
                                  .withoutHeaders();

} // namespace

QCoro::Task<QList<AnkiCard>> AnkiService::fetchAnkiCards()
{
    return Http::fetch(kCards.now(), Http::byCharset(Http::listOf(&AnkiCard::fromJson, "cartões")));
}
