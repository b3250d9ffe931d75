/*
 * Posts an anonymous suggestion and lists the saved ones through two constant endpoints, each
 * naming its accepted status, its refusal text and how a failed connection is reported.
 */
#include "services/home/suggestion_service.h"

#include "services/http_request.h"
#include "services/request_guards.h"

namespace {

// Shared by both endpoints so that a lost connection reads the same for either operation; the
// error text follows it, hence the trailing colon and space.
const QString kNoConnection = QStringLiteral("Erro de conexão com o servidor: ");

const Http::Endpoint kSubmit("POST", "/api/suggestions/anonymous", 201, Refuse::messageOr("Falha ao enviar sugestão."),
                             Guard::transportPrefixed(kNoConnection, "submitAnonymousSuggestion"));
const Http::Endpoint kList("GET", "/api/suggestions/anonymous", 200, Refuse::messageOr("Falha ao buscar sugestões."),
                           Guard::transportPrefixed(kNoConnection, "getAnonymousSuggestions"));

} // namespace

QCoro::Task<void> SuggestionService::submitAnonymousSuggestion(QString text) const
{
    Json body = Json::object();
    body["suggestion_text"] = toJsonValue(text);
    return Http::perform(kSubmit.now().withJson(std::move(body)));
}

QCoro::Task<QList<AnonymousSuggestion>> SuggestionService::getAnonymousSuggestions() const
{
    return Http::fetch(kList.now(), Http::listOf(&AnonymousSuggestion::fromJson, "sugestões"));
}
