#pragma once

#include "models/info_items/info_item.h"
#include "platform/picked_file.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The client of an insurance plan's info items, on the first backend base
// address of the moment of each call. Holds nothing.
//
//     ConvenioDetailsService service;
//     const QList<InfoItem> items = co_await service.getConvenioItems(u"unimed"_qs);
//     const InfoItem created = co_await service.addConvenioItem(u"unimed"_qs, u"text"_qs, text, std::nullopt, title);
//
// Every call sends ApiHelper::getHeaders and reads a reply as UTF-8 JSON. The
// plan's id is a typed slug and travels as one path segment. A failed
// connection reaches the caller unchanged (ClientException).
class ConvenioDetailsService {
public:
    ConvenioDetailsService() = default;

    // GET /api/convenios/{id}/items, 200: the items in the order received.
    // Another status: ApiException "Falha ao carregar itens do convênio."
    // with the status.
    QCoro::Task<QList<InfoItem>> getConvenioItems(QString convenioId) const;

    // POST /api/convenios/items/reorder with {"order": {"<id>": position,
    // ...}}, entries in the given order. 200; else ApiException "Falha ao
    // reordenar os itens." with the status.
    QCoro::Task<void> updateItemsOrder(QList<std::pair<qint64, int>> positions) const;

    // DELETE /api/convenios/items/{id}, 200. Another status: ApiException
    // with the status and the reply's `message` text; a reply that is not
    // JSON gives its own text; an empty one, or JSON without a text
    // `message`, "Falha ao excluir item.". The reply's bytes are read as
    // UTF-8, a malformed sequence as a replacement character.
    QCoro::Task<void> deleteConvenioItem(qint64 itemId) const;

    // Multipart POST /api/convenios/{id}/items with "type", "order" = "999",
    // "title" and "content"; for a picture or file item a given file as the
    // part "file". 201: the created item. Another status: ApiException with
    // the reply's `message`, or "Falha ao adicionar item.", and the status.
    // A failed connection, or a reply that is not JSON, passes unchanged.
    QCoro::Task<InfoItem> addConvenioItem(QString convenioId, QString type, QString content,
                                          std::optional<PickedFile> file, QString title) const;

    // PUT /api/convenios/items/{id} with {"title", "content"?}: a given file is
    // first uploaded to "convenio_items" and its address becomes the content
    // (a failed upload sends nothing). 200; else ApiException "Falha ao
    // atualizar item" with the status.
    QCoro::Task<void> updateConvenioItem(qint64 itemId, std::optional<QString> content, std::optional<PickedFile> file,
                                         QString title) const;
};
