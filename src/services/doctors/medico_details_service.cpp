/*
 * Reads a doctor's record and reads, adds, changes, deletes and reorders the info items of
 * doctors. Each call fills the path of an endpoint constant through now(). Replies that carry a
 * result are decoded through Http::byCharset, while calls without one go to Http::perform.
 * Changing an item is left to InfoItemWrites::update, which is given the endpoint and the upload
 * folder.
 */
#include "services/doctors/medico_details_service.h"

#include "services/api_exception.h"
#include "services/info_items/info_item_writes.h"

namespace {

using Http::Endpoint;

// "Falha ao reordenar os itens: " and the reply's body as it came.
void refuseWithBody(const HttpReply &reply, const QString &text)
{
    QString body;
    try {
        body = reply.bodyByCharset();
    } catch (const std::exception &) {
        // A body that cannot be decoded must not hide the refusal. fromUtf8 does not throw but
        // puts replacement characters for bad bytes, so the status still reaches the caller.
        body = QString::fromUtf8(reply.body);
    }
    throw ApiException(text + body, reply.status);
}

const Endpoint kItems("GET", "/api/medicos/%1/items", 200, Refuse::fixed("Falha ao carregar itens do médico."));
const Endpoint kAddItem("POST", "/api/medicos/%1/items", 201, Refuse::fixed("Falha ao adicionar item."));
const Endpoint kUpdateItem("PUT", "/api/medicos/items/%1", 200, Refuse::fixed("Falha ao atualizar item"));
const Endpoint kDeleteItem("DELETE", "/api/medicos/items/%1", 200, Refuse::fixed("Falha ao excluir item"));
const Endpoint kReorder("POST", "/api/medicos/items/reorder", 200,
                        Http::Refusal{&refuseWithBody, QStringLiteral("Falha ao reordenar os itens: ")});
const Endpoint kMedico("GET", "/api/medico/%1", 200, Refuse::fixed("Falha ao carregar dados do médico."));

InfoItem createdItem(const Json &json) { return JsonRead::object(json, "item"); }

} // namespace

QCoro::Task<QList<InfoItem>> MedicoDetailsService::getMedicoItems(int medicoId) const
{
    return Http::fetch(kItems.now(medicoId), Http::byCharset(&InfoItems::listFromJson));
}

QCoro::Task<InfoItem> MedicoDetailsService::addMedicoItem(int medicoId, QString type, QString content,
                                                          std::optional<PickedFile> file, QString title) const
{
    // A file item's title travels as "content"; its content text stays behind.
    QList<std::pair<QString, QString>> fields{{QStringLiteral("type"), type},
                                              {QStringLiteral("order"), QStringLiteral("999")}};
    std::optional<FilePart> part;
    // A text item sends four fields. Another type sends three, with a title such as "Currículo" as
    // its "content", plus the file if there is one. A file given with a text item is left out.
    if (type == InfoItems::typeText) {
        fields.append({QStringLiteral("title"), title});
        fields.append({QStringLiteral("content"), content});
    } else {
        fields.append({QStringLiteral("content"), title});
        if (file)
            part = InfoItemWrites::filePart(*file);
    }
    return Http::fetch(kAddItem.now(medicoId).withForm(std::move(fields), std::move(part)),
                       Http::byCharset(&createdItem));
}

QCoro::Task<void> MedicoDetailsService::updateMedicoItem(qint64 itemId, std::optional<QString> content,
                                                         std::optional<PickedFile> file, QString title) const
{
    return InfoItemWrites::update(kUpdateItem, FileUploadService::Folder::MedicoItems, itemId, std::move(content),
                                  std::move(file), std::move(title));
}

QCoro::Task<void> MedicoDetailsService::deleteMedicoItem(qint64 itemId) const
{
    // The id has 64 bits; as text it keeps every digit of a value like 3000000000, which does not
    // fit a 32-bit int.
    return Http::perform(kDeleteItem.now(QString::number(itemId)));
}

QCoro::Task<void> MedicoDetailsService::updateItemsOrder(QList<std::pair<qint64, int>> positions) const
{
    // JSON keys are strings, so the ids are turned into text: (12, 0) and (7, 1) give {"order":
    // {"12": 0, "7": 1}}. For an id listed twice the last position wins, and an empty list still
    // sends an empty object.
    Json order = Json::object();
    for (const auto &[id, position] : positions)
        order[std::to_string(id)] = position;
    return Http::perform(kReorder.now().withJson(Json{{"order", std::move(order)}}));
}

QCoro::Task<Medico> MedicoDetailsService::getMedicoById(int id) const
{
    return Http::fetch(kMedico.now(id), Http::byCharset(&Medico::fromJson));
}
