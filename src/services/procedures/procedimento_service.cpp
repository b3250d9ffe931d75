/*
 * Manages general procedures and their detail items over HTTP, and also creates detail items under
 * other resources. Each method joins an endpoint constant to the stored base address and has the
 * reply read by a model's fromJson, or ignores its content when there is nothing to return. The
 * procedure endpoints have a connection guard that rewrites failures; the item endpoints have
 * none. Creating an item has its own reader, which tolerates an incomplete reply.
 */
#include "services/procedures/procedimento_service.h"

#include "services/http_request.h"
#include "services/info_items/info_item_writes.h"
#include "services/request_guards.h"

namespace {

using Http::Endpoint;

// Must stay above the endpoints that use it: objects in one source file are initialised in the
// order they are defined, so further down it would be read before it exists.
const QString kConnection = QStringLiteral("Erro de conexão: ");

const Endpoint kList("GET", "/api/procedimentos-gerais", 200, Refuse::fixed("Falha ao carregar procedimentos."),
                     Guard::wrapAll(kConnection, "fetchProcedimentos"));
const Endpoint kCreate("POST", "/api/procedimentos-gerais", 201, Refuse::messageOr("Falha ao criar procedimento."),
                       Guard::wrapAll(kConnection, "createProcedimento"));
const Endpoint kUpdate("PUT", "/api/procedimentos-gerais/%1", 200,
                       Refuse::messageOr("Falha ao atualizar procedimento."),
                       Guard::wrapAll(kConnection, "updateProcedimento"));
// Guard::all instead of wrapAll lets the refusal through with its status; with wrapAll the status
// would survive only inside the message text.
const Endpoint kDelete("DELETE", "/api/procedimentos-gerais/%1", 200,
                       Refuse::messageOr("Falha ao excluir procedimento."), Guard::all(kConnection, "deleteProcedimento"));
const Endpoint kItems("GET", "/api/procedimentos-gerais/%1/items", 200,
                      Refuse::plain("Falha ao carregar itens do procedimento"));
const Endpoint kUpdateItem("PUT", "/api/procedimentos-gerais/items/%1", 200,
                           Refuse::plain("Falha ao atualizar item do procedimento"));
const Endpoint kDeleteItem("DELETE", "/api/procedimentos-gerais/items/%1", 200,
                           Refuse::plain("Falha ao excluir item do procedimento"));

// The first placeholder is the resource and the second its parent's id: "procedimentos-gerais" and
// "7" give "/api/procedimentos-gerais/7/items".
const Endpoint kCreateItem("POST", "/api/%1/%2/items", 201, Refuse::plainMessageOr("Falha ao criar o item."));

} // namespace

QCoro::Task<QList<Procedimento>> ProcedimentoService::fetchProcedimentos() const
{
    return Http::fetch(kList.at(m_baseUrl), Http::listOf(&Procedimento::fromJson, "procedimentos"));
}

QCoro::Task<Procedimento> ProcedimentoService::createProcedimento(Procedimento procedimento) const
{
    Json body = procedimento.toJson();
    // toJson() writes the id as well, and a procedure still to be created must not send one.
    body.erase("id");
    return Http::fetch(kCreate.at(m_baseUrl).withJson(std::move(body)), &Procedimento::fromJson);
}

QCoro::Task<Procedimento> ProcedimentoService::updateProcedimento(Procedimento procedimento) const
{
    // The id travels twice, in the path and inside the body, both from the same object.
    return Http::fetch(kUpdate.at(m_baseUrl, procedimento.id).withJson(procedimento.toJson()), &Procedimento::fromJson);
}

QCoro::Task<void> ProcedimentoService::deleteProcedimento(int id) const
{
    return Http::perform(kDelete.at(m_baseUrl, id));
}

QCoro::Task<QList<DetailItem>> ProcedimentoService::fetchProcedimentoItems(int procedimentoId) const
{
    return Http::fetch(kItems.at(m_baseUrl, procedimentoId), Http::listOf(&DetailItem::fromJson, "itens do procedimento"));
}

QCoro::Task<void> ProcedimentoService::updateProcedimentoItem(DetailItem item) const
{
    // Only these two texts are sent; a change to the item's type or order does not reach the
    // backend through this call.
    Json body = Json::object();
    body["title"] = stdstr(item.title);
    body["content"] = stdstr(item.content);
    return Http::perform(kUpdateItem.at(m_baseUrl, item.id).withJson(std::move(body)));
}

QCoro::Task<void> ProcedimentoService::deleteProcedimentoItem(int itemId) const
{
    return Http::perform(kDeleteItem.at(m_baseUrl, itemId));
}

QCoro::Task<DetailItem> ProcedimentoService::createDetailItem(QString resource, QString parentId, QString type,
                                                              QString title, QString content,
                                                              std::optional<PickedFile> file) const
{
    QList<std::pair<QString, QString>> fields{{QStringLiteral("type"), type},
                                              {QStringLiteral("title"), title},
                                              {QStringLiteral("order"), QStringLiteral("999")}};
    std::optional<FilePart> part;
    // Content is sent for a text item only, and a file for the other types only. Whatever else the
    // caller passed is dropped, and a non-text item without a file goes out with the three fields
    // above.
    if (type == QStringLiteral("text"))
        fields.append({QStringLiteral("content"), content});
    else if (file)
        part = InfoItemWrites::filePart(*file);
    // The item exists once the backend said 201: members that do not read
    // give what was sent rather than a failure that invites a second copy.
    auto created = [type, title, content](const Json &json) {
        // This runs when the reply arrives, after createDetailItem has returned, so it works on
        // its own copies of type, title and content.
        DetailItem item;
        item.type = type;
        // The same number as in the form field above, to be changed together with it; an order in
        // the reply is not read.
        item.order = 999;
        // The checks come before the access because indexing a const Json by a missing key is not
        // allowed. {"id": 12} gives 12, while {"id": "12"} or an array gives 0.
        item.id = json.is_object() && json.contains("id") && json["id"].is_number_integer()
                      ? json["id"].get<int>()
                      : 0;
        // Each text falls back on its own: {"title": "A"} gives the title "A" and the content as
        // sent.
        item.title = JsonRead::textIfString(json, "title").value_or(title);
        item.content = JsonRead::textIfString(json, "content").value_or(content);
        return item;
    };
    return Http::fetch(kCreateItem.at(m_baseUrl, Http::pathSegment(resource), Http::pathSegment(parentId))
                           .withForm(std::move(fields), std::move(part)),
                       created);
}
