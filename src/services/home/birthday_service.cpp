/*
 * Fetches the birthdays and posts congratulations through two constant endpoints that fix method,
 * path, accepted status and refusal error, so each method adds only the JSON body or the reader of
 * the reply.
 */
#include "services/home/birthday_service.h"

#include "services/http_request.h"

namespace {

// The status is appended to this text, hence its trailing colon and space: a 500 gives "Falha ao
// carregar aniversariantes: 500".
const Http::Endpoint kBirthdays("GET", "/api/birthdays", 200,
                                Refuse::plainWithStatus("Falha ao carregar aniversariantes: "));
const Http::Endpoint kCongratulate("POST", "/api/birthdays/congratulate", 201,
                                   Refuse::plainMessageOrText("Falha ao enviar mensagem."));

} // namespace

QCoro::Task<QList<Birthday>> BirthdayService::fetchBirthdays() const
{
    return Http::fetch(kBirthdays.now(), Http::listOf(&Birthday::fromJson, "aniversariantes"));
}

QCoro::Task<void> BirthdayService::sendCongratulations(int toUserId, int fromUserId, QString message) const
{
    Json body = Json::object();
    body["to_user_id"] = toUserId;
    body["from_user_id"] = fromUserId;
    body["message"] = toJsonValue(message);
    return Http::perform(kCongratulate.now().withJson(std::move(body)));
}
