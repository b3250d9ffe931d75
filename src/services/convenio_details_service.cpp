/*
 * Adds an info item to an insurance plan as a multipart form, and changes one through
 * InfoItemWrites::update, which is shared with other kinds of items and is told here which
 * endpoint and upload folder to use.
 */
#include "services/convenio_details_service.h"

#include "services/info_item_writes.h"

namespace {

using Http::Endpoint;

const Endpoint kAddItem("POST", "/api/convenios/%1/items", 201, Refuse::messageOr("Falha ao adicionar item."));
const Endpoint kUpdateItem("PUT", "/api/convenios/items/%1", 200, Refuse::fixed("Falha ao atualizar item"));

// The value JsonRead::object hands back is turned into an InfoItem by the return itself.
InfoItem createdItem(const Json &json) { return JsonRead::object(json, "item"); }

} // namespace

QCoro::Task<InfoItem> ConvenioDetailsService::addConvenioItem(QString convenioId, QString type, QString content,
                                                              std::optional<PickedFile> file, QString title) const
{
    // The caller has no say in "order": each new item is sent with the same value.
    const QList<std::pair<QString, QString>> fields{{QStringLiteral("type"), type},
                                                    {QStringLiteral("order"), QStringLiteral("999")},
                                                    {QStringLiteral("title"), title},
                                                    {QStringLiteral("content"), content}};
    std::optional<FilePart> part;
    // A file given with a text item is dropped without an error. Another type without a file is
    // still sent, just without the file part.
    if (file && type != InfoItems::typeText)
        part = InfoItemWrites::filePart(*file);
    // The plan's id is a typed slug: one path segment, whatever it holds.
    // The reply is read as UTF-8 JSON, like the plan client's others.
    return Http::fetch(kAddItem.now(Http::pathSegment(convenioId)).withForm(fields, std::move(part)), &createdItem);
}

QCoro::Task<void> ConvenioDetailsService::updateConvenioItem(qint64 itemId, std::optional<QString> content,
                                                             std::optional<PickedFile> file, QString title) const
{
    return InfoItemWrites::update(kUpdateItem, FileUploadService::Folder::ConvenioItems, itemId, std::move(content),
                                  std::move(file), std::move(title));
}
