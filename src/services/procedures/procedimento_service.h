#pragma once

#include "models/procedures/procedimentos.h"
#include "platform/picked_file.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The client of the general procedures and their detail items, bound to a
// backend base address.
//
//     ProcedimentoService service(ApiConstants::baseUrl());
//     const QList<Procedimento> all = co_await service.fetchProcedimentos();
//     const QList<DetailItem> items = co_await service.fetchProcedimentoItems(all.first().id);
//
// Every call sends ApiHelper::getHeaders and reads a reply as UTF-8 JSON.
// The object may go away while a request it started still runs.
class ProcedimentoService {
public:
    explicit ProcedimentoService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}
    const QString &baseUrl() const { return m_baseUrl; }

    // GET /api/procedimentos-gerais, 200: the procedures in the reply's
    // order. Every failure, the refusal too, becomes ApiException "Erro de
    // conexão: <text form>" without status (a refusal reads "Erro de conexão:
    // Erro 500: Falha ao carregar procedimentos.").
    QCoro::Task<QList<Procedimento>> fetchProcedimentos() const;

    // POST /api/procedimentos-gerais with the procedure's toJson() less "id",
    // 201: the created procedure. Every failure becomes ApiException "Erro de
    // conexão: <text form>" without status; a refusal carries the reply's
    // `message` or "Falha ao criar procedimento.".
    QCoro::Task<Procedimento> createProcedimento(Procedimento procedimento) const;

    // PUT /api/procedimentos-gerais/{id} with the whole toJson(), 200: the
    // updated procedure. Failures as createProcedimento, with "Falha ao
    // atualizar procedimento.".
    QCoro::Task<Procedimento> updateProcedimento(Procedimento procedimento) const;

    // DELETE /api/procedimentos-gerais/{id}, 200. Another status: ApiException
    // with the reply's `message` or "Falha ao excluir procedimento." and the
    // status, unchanged; every other failure ApiException "Erro de conexão:
    // <text form>" without status.
    QCoro::Task<void> deleteProcedimento(int id) const;

    // GET /api/procedimentos-gerais/{id}/items, 200: the items in the reply's
    // order. Another status: PlainException "Falha ao carregar itens do
    // procedimento"; a failed connection or an unreadable reply passes
    // unchanged.
    QCoro::Task<QList<DetailItem>> fetchProcedimentoItems(int procedimentoId) const;

    // PUT /api/procedimentos-gerais/items/{id} with {"title", "content"}, 200.
    // Another status: PlainException "Falha ao atualizar item do
    // procedimento"; a failed connection passes unchanged.
    QCoro::Task<void> updateProcedimentoItem(DetailItem item) const;

    // DELETE /api/procedimentos-gerais/items/{id}, 200. Another status:
    // PlainException "Falha ao excluir item do procedimento"; a failed
    // connection passes unchanged.
    QCoro::Task<void> deleteProcedimentoItem(int itemId) const;

    // Multipart POST /api/{resource}/{parentId}/items (each one path
    // segment) with "type", "title", "order" = "999" and, for a "text" item,
    // "content"; for any other type the file as the part "file". The reply
    // is read as UTF-8 JSON before its status. 201: the item as created: the
    // reply's integer "id", its "title" and "content" texts, each of them
    // when it reads, else 0 and the texts as sent (the item exists either
    // way); the type as sent and the order 999. Another status:
    // PlainException with the reply's `message`, or "Falha ao criar o
    // item."; a failed connection or a reply that is not JSON passes
    // unchanged.
    QCoro::Task<DetailItem> createDetailItem(QString resource, QString parentId, QString type, QString title,
                                             QString content, std::optional<PickedFile> file) const;

private:
    QString m_baseUrl;
};
