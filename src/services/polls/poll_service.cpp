/*
 * Lists, creates, changes, votes on and archives staff polls over HTTP. Each method joins an
 * endpoint constant to the stored base address, adds a query or a JSON body if the call has one,
 * and returns the running request's task. Creating and updating share optionsValue and
 * expiryValue, so a change in either affects both bodies.
 */
#include "services/polls/poll_service.h"

#include "services/http_request.h"

#include <QUrlQuery>

namespace {

const Http::Endpoint kList("GET", "/api/polls", 200, Refuse::plainMessageOr("Falha ao carregar as enquetes."));
const Http::Endpoint kCreate("POST", "/api/polls", 201, Refuse::plainMessageOr("Falha ao criar a enquete."));
const Http::Endpoint kUpdate("PUT", "/api/polls/%1", 200, Refuse::plainMessageOr("Falha ao atualizar enquete."));
const Http::Endpoint kVote("POST", "/api/polls/vote", 200, Refuse::plainMessageOr("Falha ao registrar o voto."));
const Http::Endpoint kArchive("POST", "/api/polls/%1/archive", 200,
                              Refuse::plainMessageOr("Falha ao arquivar a enquete."));

Json optionsValue(const QList<PollOptionDraft> &options)
{
    // Starting from an array makes an empty list travel as [] rather than null. The options keep
    // the caller's order, each as {"text": "Sim", "is_custom": false}.
    Json list = Json::array();
    for (const PollOptionDraft &option : options) {
        Json item = Json::object();
        item["text"] = toJsonValue(option.text);
        item["is_custom"] = option.isCustom;
        list.push_back(std::move(item));
    }
    return list;
}

} // namespace

Json PollService::expiryValue(const std::optional<QDateTime> &expiresAt)
{
    // An invalid date counts as no expiry; formatting it would send an empty text instead of null.
    if (!expiresAt || !expiresAt->isValid())
        return Json(nullptr);
    // The time is not converted: 18:30 local on 1 March 2025 gives "2025-03-01T18:30:00.000", and
    // the same clock time in UTC gives that text with "Z" at the end.
    return toJsonValue(expiresAt->toString(Qt::ISODateWithMs));
}

QCoro::Task<QList<Poll>> PollService::getPolls(int userId, bool includeArchived) const
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("user_id"), QString::number(userId));
    // Without archived polls the parameter is left out altogether, not sent as "false".
    if (includeArchived)
        query.addQueryItem(QStringLiteral("include_archived"), QStringLiteral("true"));
    return Http::fetch(kList.at(m_baseUrl).withQuery(query), Http::listOf(&Poll::fromJson, "enquetes"));
}

QCoro::Task<void> PollService::createPoll(int authorId, std::optional<QDateTime> expiresAt,
                                          QList<PollOptionDraft> options, QString question) const
{
    Json body = Json::object();
    body["question"] = toJsonValue(question);
    body["options"] = optionsValue(options);
    body["author_id"] = authorId;
    body["expires_at"] = expiryValue(expiresAt);
    return Http::perform(kCreate.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> PollService::updatePoll(std::optional<QDateTime> expiresAt, QList<PollOptionDraft> options,
                                          int pollId, QString question) const
{
    // The author is not part of an update. The whole option list is sent, so the caller passes the
    // unchanged options too.
    Json body = Json::object();
    body["question"] = toJsonValue(question);
    body["options"] = optionsValue(options);
    body["expires_at"] = expiryValue(expiresAt);
    return Http::perform(kUpdate.at(m_baseUrl, pollId).withJson(std::move(body)));
}

QCoro::Task<void> PollService::vote(std::optional<QString> customText, int optionId, int userId) const
{
    Json body = Json::object();
    body["user_id"] = userId;
    body["option_id"] = optionId;
    // The key is always present, with null when there is no typed answer.
    body["custom_text"] = toJsonValue(customText);
    return Http::perform(kVote.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> PollService::archivePoll(int pollId) const { return Http::perform(kArchive.at(m_baseUrl, pollId)); }
