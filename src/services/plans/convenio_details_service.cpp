/*
 * Reads, reorders, adds, changes and deletes a plan's info items over HTTP. Constants in the
 * unnamed namespace fix each call's verb, path, accepted status and refusal; a method fills in the
 * path, attaches a body where one is needed, and passes the request to Http::fetch for a value or
 * Http::perform for none. Updates take another route, through InfoItemWrites, because a file may
 * have to be uploaded first. No state links the calls.
 */
#include "services/plans/convenio_details_service.h"

#include "services/api_exception.h"
#include "services/info_items/info_item_writes.h"

namespace {

using Http::Endpoint;

// The deletion's refusal: the reply's `message`, else its raw text, else the
// fallback.
void refuseWithMessageOrText(const HttpReply &reply, const QString &fallback)
{
    // Decoding comes first so that malformed bytes are already replacement characters when the
    // parser sees them, and the same text can serve as the error message.
    const QString text = QString::fromUtf8(reply.body);
    const Json json = Json::parse(text.toStdString(), nullptr, /*allow_exceptions=*/false);
    // An empty body does not parse either, hence the inner test: an empty 500 gives the fallback,
    // while a 502 with the body "Bad gateway" gives that text.
    if (json.is_discarded())
        throw ApiException(text.isEmpty() ? fallback : text, reply.status);
    throw ApiException(JsonRead::textIfString(json, "message").value_or(fallback), reply.status);
}

const Endpoint kItems("GET", "/api/convenios/%1/items", 200, Refuse::fixed("Falha ao carregar itens do convênio."));
const Endpoint kReorder("POST", "/api/convenios/items/reorder", 200, Refuse::fixed("Falha ao reordenar os itens."));
const Endpoint kDeleteItem("DELETE", "/api/convenios/items/%1", 200,
                           Http::Refusal{&refuseWithMessageOrText, QStringLiteral("Falha ao excluir item.")});
const Endpoint kAddItem("POST", "/api/convenios/%1/items", 201, Refuse::messageOr("Falha ao adicionar item."));
const Endpoint kUpdateItem("PUT", "/api/convenios/items/%1", 200, Refuse::fixed("Falha ao atualizar item"));

// The created item is nested under "item", so the reply itself cannot be read as one.
InfoItem createdItem(const Json &json) { return JsonRead::object(json, "item"); }

} // namespace

QCoro::Task<QList<InfoItem>> ConvenioDetailsService::getConvenioItems(QString convenioId) const
{
    return Http::fetch(kItems.now(Http::pathSegment(convenioId)), &InfoItems::listFromJson);
}

QCoro::Task<void> ConvenioDetailsService::updateItemsOrder(QList<std::pair<qint64, int>> positions) const
{
    // Starting from an explicit object makes an empty list travel as {} rather than null.
    Json order = Json::object();
    // JSON keys are texts, so ids are written in decimal: (12, 0) and (7, 1) become {"12": 0, "7":
    // 1}. An id given twice keeps its last position.
    for (const auto &[id, position] : positions)
        order[std::to_string(id)] = position;
    Json body = Json::object();
    body["order"] = std::move(order);
    return Http::perform(kReorder.now().withJson(std::move(body)));
}

QCoro::Task<void> ConvenioDetailsService::deleteConvenioItem(qint64 itemId) const
{
    return Http::perform(kDeleteItem.now(QString::number(itemId)));
}

QCoro::Task<InfoItem> ConvenioDetailsService::addConvenioItem(QString convenioId, QString type, QString content,
                                                              std::optional<PickedFile> file, QString title) const
{
    const QList<std::pair<QString, QString>> fields{{QStringLiteral("type"), type},
                                                    {QStringLiteral("order"), QStringLiteral("999")},
                                                    {QStringLiteral("title"), title},
                                                    {QStringLiteral("content"), content}};
    std::optional<FilePart> part;
    // A file passed along with a text item is dropped; a file item without a file goes out with
    // the four fields alone.
    if (file && type != InfoItems::typeText)
        part = InfoItemWrites::filePart(*file);
    // The plan's id is a typed slug: one path segment, whatever it holds.
    // The reply is read as UTF-8 JSON, like the plan client's others.
    return Http::fetch(kAddItem.now(Http::pathSegment(convenioId)).withForm(fields, std::move(part)), &createdItem);
}

QCoro::Task<void> ConvenioDetailsService::updateConvenioItem(qint64 itemId, std::optional<QString> content,
                                                             std::optional<PickedFile> file, QString title) const
{
    // The endpoint is handed over unfilled with the id beside it, since the body is known only
    // once a given file has been uploaded and has an address.
    return InfoItemWrites::update(kUpdateItem, FileUploadService::Folder::ConvenioItems, itemId, std::move(content),
                                  std::move(file), std::move(title));
}
