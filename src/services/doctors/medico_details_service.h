#pragma once

#include "models/info_items/info_item.h"
#include "models/medico_model.h"
#include "platform/picked_file.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The client of a doctor's details and info items, on the first backend base
// address of the moment of each call. Holds nothing.
//
//     MedicoDetailsService service;
//     const QList<InfoItem> items = co_await service.getMedicoItems(12);
//     co_await service.updateItemsOrder({{9, 0}, {5, 1}});
//
// Every call sends ApiHelper::getHeaders. A status other than the expected
// one ends the call with ApiException (the message below, the status); a
// failed connection reaches the caller unchanged (ClientException). Replies
// are decoded by their declared character set (a JSON reply without one is
// UTF-8); a body of another shape than expected is a DecodingError.
class MedicoDetailsService {
public:
    MedicoDetailsService() = default;

    // GET /api/medicos/{id}/items, 200: the items in the order received.
    // Else "Falha ao carregar itens do médico.".
    QCoro::Task<QList<InfoItem>> getMedicoItems(int medicoId) const;

    // Multipart POST /api/medicos/{id}/items with "type", "order" = "999"
    // and, for a text, "title" and "content"; for a file item only "content"
    // = the title, plus the file as the part "file" when one is given.
    // 201: the created item. Else "Falha ao adicionar item.".
    QCoro::Task<InfoItem> addMedicoItem(int medicoId, QString type, QString content, std::optional<PickedFile> file,
                                        QString title) const;

    // PUT /api/medicos/items/{id} with {"title", "content"?}: a given file is
    // first uploaded to "medico_items" and its address becomes the content
    // (a failed upload sends nothing); without file and content, no
    // "content". The type is never sent. 200, else "Falha ao atualizar item".
    QCoro::Task<void> updateMedicoItem(qint64 itemId, std::optional<QString> content, std::optional<PickedFile> file,
                                       QString title) const;

    // DELETE /api/medicos/items/{id}; only 200 succeeds, else "Falha ao excluir item".
    QCoro::Task<void> deleteMedicoItem(qint64 itemId) const;

    // POST /api/medicos/items/reorder with {"order": {"<id>": position, ...}},
    // entries in the given order. 200, else "Falha ao reordenar os itens: "
    // followed by the reply's body.
    QCoro::Task<void> updateItemsOrder(QList<std::pair<qint64, int>> positions) const;

    // GET /api/medico/{id} (singular), 200: the doctor. Else "Falha ao
    // carregar dados do médico.".
    QCoro::Task<Medico> getMedicoById(int id) const;
};
