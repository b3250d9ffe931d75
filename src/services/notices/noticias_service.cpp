/*
 * Turns each notice operation into one HTTP call: a constant endpoint fixes the method, path,
 * accepted statuses and failure texts, now() binds it to the current base address, and Http::fetch
 * or Http::perform sends it. Readers that take the whole reply parse it through bodyJson, which
 * follows the declared character set; those that take Json get a body already parsed as UTF-8. The
 * public functions are not coroutines: they build the request and hand back the task of the step.
 */
#include "services/notices/noticias_service.h"

#include "services/api_exception.h"
#include "services/http_query.h"
#include "services/http_request.h"

#include <QUrl>

namespace {

// The raw body after the fixed text, as a plain error.
void pinnedRefusal(const HttpReply &reply, const QString &text)
{
    // Decoding as UTF-8 replaces bytes that do not fit instead of throwing, so a badly encoded
    // body still ends in this error; an empty body leaves the fixed text alone.
    throw PlainException(text + QString::fromUtf8(reply.body));
}

// Every failure, the operation's own ApiException included, re-worded as
// ApiException "<prefix><text form>" without status.
void wrapAsApiException(std::exception_ptr failure, const Http::Connection &c)
{
    // Rethrowing is the way to reach the exception behind the pointer. Only types derived from
    // std::exception are re-worded; anything else passes through as it is.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        throw ApiException(c.text + errorText(e));
    }
}

// Likewise as a plain error.
void wrapAsPlain(std::exception_ptr failure, const Http::Connection &c)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &e) {
        throw PlainException(c.text + errorText(e));
    }
}

// "%1" is the query text, built by Http::formQuery.
const Http::Endpoint kList("GET", "/api/notices?%1", 200, Refuse::fixed("Falha ao carregar notícias"));
const Http::Endpoint kArchived("GET", "/api/notices/archived?%1", 200,
                               Refuse::fixed("Falha ao carregar notícias arquivadas"));
const Http::Endpoint kPinned("GET", "/api/notices/pinned", 200,
                             {&pinnedRefusal, "Falha ao carregar notícias fixadas: "});
const Http::Endpoint kTags("GET", "/api/notices/tags", 200, Refuse::fixed("Falha ao carregar as tags"));
// The guard covers the reading of the headers as well, so a failure there gets the same prefix as
// a transport failure or a refusal.
const Http::Endpoint kById("GET", "/api/notices/%1", 200, Refuse::fixed("Falha ao carregar a notícia."),
                           {&wrapAsApiException, "Erro de conexão ao buscar notícia: "});
const Http::Endpoint kCreate("POST", "/api/notices", 201, Refuse::fixed("Falha ao criar notícia"));
const Http::Endpoint kUpdate("PUT", "/api/notices/%1", 200, Refuse::fixed("Falha ao atualizar notícia"));
const Http::Endpoint kPin("POST", "/api/notices/%1/pin", 200, Refuse::plainMessageOr("Falha ao fixar a notícia."),
                          {&wrapAsPlain, "Erro de conexão ao fixar notícia: "});
const Http::Endpoint kArchive("POST", "/api/notices/%1/archive", 200, Refuse::fixed("Falha ao arquivar notícia"));
const Http::Endpoint kUnarchive("POST", "/api/notices/%1/unarchive", 200,
                                Refuse::fixed("Falha ao desarquivar notícia"));
// accepting() replaces the constructor's list, so 200 has to be named again beside 204.
const Http::Endpoint kDelete = Http::Endpoint("DELETE", "/api/notices/%1", 200, Refuse::fixed("Falha ao deletar notícia"))
                                   .accepting({200, 204});

// The body decoded by its declared character set, as JSON.
Json bodyJson(const HttpReply &reply) { return parseJson(reply.bodyByCharset()); }

QList<Notice> readNotices(const Json &array) { return JsonRead::list(array, "notices", &Notice::fromJson); }

// total_pages stays raw JSON and only its presence is tested, so a null value gets through to the
// caller.
NoticePage readPage(const HttpReply &reply)
{
    const Json json = bodyJson(reply);
    // These tests come before at(), which would answer a missing key with an error of its own
    // instead of this message.
    if (!json.is_object() || !json.contains("notices") || !json.contains("total_pages"))
        throw ApiException(QStringLiteral("Formato de resposta inesperado da API de notícias."));
    return NoticePage{readNotices(json.at("notices")), json.at("total_pages")};
}

QList<Notice> readArchived(const HttpReply &reply)
{
    const Json json = bodyJson(reply);
    // An object without `notices` is not turned away here; it goes on to the list reader just as a
    // bare list does.
    if (json.is_object() && json.contains("notices"))
        return readNotices(json.at("notices"));
    return readNotices(json);
}

// Copies the members of one tag object into a map, which orders them by key: members sent as "b",
// "a" come out as "a", "b".
QMap<QString, QString> readTag(const Json &json)
{
    // Comes ahead of the loop because it.key() has a meaning only for the members of an object.
    JsonRead::object(json, "tag");
    QMap<QString, QString> tag;
    for (auto it = json.begin(); it != json.end(); ++it)
        tag.insert(qstr(it.key()), JsonRead::requireString(json, it.key()));
    return tag;
}

QList<QMap<QString, QString>> readTags(const HttpReply &reply)
{
    return JsonRead::list(bodyJson(reply), "tags", &readTag);
}

Notice readNotice(const HttpReply &reply) { return Notice::fromJson(bodyJson(reply)); }

} // namespace

// Absent and empty filters are treated alike: page 2, limit 10, an empty search and tag "x" give
// the items page, limit and tag, in that order.
QCoro::Task<NoticePage> NoticeService::fetchNotices(int page, int limit, std::optional<QString> search,
                                                    std::optional<QString> tag)
{
    QList<std::pair<QString, QString>> query{{QStringLiteral("page"), QString::number(page)},
                                             {QStringLiteral("limit"), QString::number(limit)}};
    if (search && !search->isEmpty())
        query.append({QStringLiteral("search"), *search});
    if (tag && !tag->isEmpty())
        query.append({QStringLiteral("tag"), *tag});
    return Http::fetch(kList.now(Http::formQuery(query)), &readPage);
}

QCoro::Task<QList<Notice>> NoticeService::fetchArchivedNotices(int page, QString search)
{
    QList<std::pair<QString, QString>> query{{QStringLiteral("page"), QString::number(page)},
                                             {QStringLiteral("limit"), QStringLiteral("10")}};
    if (!search.isEmpty())
        query.append({QStringLiteral("search"), search});
    return Http::fetch(kArchived.now(Http::formQuery(query)), &readArchived);
}

QCoro::Task<QList<Notice>> NoticeService::fetchPinnedNotices()
{
    // listOf gives a reader that takes Json, so fetch parses the body itself and bodyJson is
    // bypassed.
    return Http::fetch(kPinned.now(), Http::listOf(&Notice::fromJson, "notices"));
}

QCoro::Task<QList<QMap<QString, QString>>> NoticeService::fetchNoticeTags()
{
    return Http::fetch(kTags.now(), &readTags);
}

QCoro::Task<Notice> NoticeService::fetchNoticeById(int id) { return Http::fetch(kById.now(id), &Notice::fromJson); }

QCoro::Task<Notice> NoticeService::createNotice(Notice notice, int authorId)
{
    Json body = notice.toJson();
    // Set after toJson(), so authorId replaces an `author_id` the notice may already carry.
    body["author_id"] = authorId;
    return Http::fetch(kCreate.now().withJson(std::move(body)), &readNotice);
}

QCoro::Task<Notice> NoticeService::updateNotice(int id, Notice notice, int editorId)
{
    Json body = notice.toJson();
    // The editor's id likewise has the last word on its key. The address takes the `id` argument,
    // whatever the notice itself holds.
    body["last_modified_by_id"] = editorId;
    return Http::fetch(kUpdate.now(id).withJson(std::move(body)), &readNotice);
}

QCoro::Task<void> NoticeService::pinNotice(int id, bool pinned)
{
    Json body = Json::object();
    // One endpoint serves both directions; this flag tells them apart.
    body["is_pinned"] = pinned;
    return Http::perform(kPin.now(id).withJson(std::move(body)));
}

QCoro::Task<void> NoticeService::archiveNotice(int id) { return Http::perform(kArchive.now(id)); }

QCoro::Task<void> NoticeService::unarchiveNotice(int id) { return Http::perform(kUnarchive.now(id)); }

QCoro::Task<void> NoticeService::deleteNotice(int id) { return Http::perform(kDelete.now(id)); }
