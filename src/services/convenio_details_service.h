#pragma once

#include "models/info_item.h"
#include "platform/picked_file.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// The client of an insurance plan's info items, on the first backend base
// address of the moment of each call. Holds nothing.
//
//     ConvenioDetailsService service;
//     const InfoItem created = co_await service.addConvenioItem(u"unimed"_qs, u"text"_qs, text, std::nullopt, title);
//
// The plan's id is a typed slug and travels as one path segment.
class ConvenioDetailsService {
public:
    ConvenioDetailsService() = default;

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
