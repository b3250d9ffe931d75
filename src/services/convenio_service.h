#pragma once

#include "models/plans/convenio.h"
#include "models/procedures/procedimentos.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

// The client of the insurance plans and of the discounted price table, bound
// to a backend base address.
//
//     ConvenioService service(ApiConstants::baseUrl());
//     const QList<Convenio> plans = co_await service.fetchConvenios();
//     const QList<ProcedimentoDesconto> rows = co_await service.fetchProcedimentosDesconto();
//
// Every call sends ApiHelper::getHeaders and reads a reply as UTF-8 JSON. A
// plan's id is a typed slug and travels as one path segment. The object may
// go away while a request it started still runs.
//
// Below, "refused" is an ApiException with the reply's `message` (or the
// given text when it has none) and the status; "wrapped" means every other
// failure (no connection, a reply that is not JSON, a record that does not
// read) becomes ApiException "<prefix><the failure's text form>" without
// status.
class ConvenioService {
public:
    explicit ConvenioService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}
    const QString &baseUrl() const { return m_baseUrl; }

    // --- plans

    // GET /api/convenios, 200: the plans in the reply's order. Every failure,
    // the refusal too, becomes ApiException "Erro de conexão: <text form>"
    // without status (a refusal reads "Erro de conexão: Erro 404: Falha ao
    // carregar convênios.").
    QCoro::Task<QList<Convenio>> fetchConvenios() const;

    // POST /api/convenios with `body`, 201: the created plan. Refused with
    // "Falha ao criar convênio."; wrapped with "Erro de conexão: ".
    QCoro::Task<Convenio> createConvenio(Json body) const;

    // PUT /api/convenios/{id} with `body`, 200: the updated plan. Refused with
    // "Falha ao atualizar convênio."; wrapped with "Erro de conexão: ".
    QCoro::Task<Convenio> updateConvenio(QString id, Json body) const;

    // DELETE /api/convenios/{id}, 200. Refused with "Falha ao excluir
    // convênio."; a failed connection or a refusal that is not JSON reaches
    // the caller unchanged.
    QCoro::Task<void> deleteConvenio(QString id) const;

    // --- price rows

    // GET /api/procedimentos-desconto, 200: the rows in the reply's order.
    // Another status: ApiException "Falha ao carregar procedimentos de
    // desconto." with the status; wrapped with "Erro de conexão ao buscar
    // preços: ".
    QCoro::Task<QList<ProcedimentoDesconto>> fetchProcedimentosDesconto() const;

    // POST /api/procedimentos-desconto with row.toJson(), its "data_vigencia"
    // set to `vigencia` ("yyyy-MM-dd"), 201: the backend's copy of the row.
    // Refused with "Falha ao criar procedimento."; wrapped with "Erro de
    // conexão: ".
    QCoro::Task<ProcedimentoDesconto> createProcedimentoDesconto(ProcedimentoDesconto row, QDate vigencia) const;

    // PUT /api/procedimentos-desconto/{row.id} with row.toJson(), its
    // "data_vigencia" set to `vigencia` and "changed_by_user_id" after it,
    // 200: the updated row. A row without id fails at once with ApiException
    // "ID do procedimento não pode ser nulo para atualização." (no status,
    // nothing sent). Refused with "Falha ao atualizar procedimento."; wrapped
    // with "Erro de conexão: ".
    QCoro::Task<ProcedimentoDesconto> updateProcedimentoDesconto(ProcedimentoDesconto row, int userId,
                                                                 QDate vigencia) const;

    // POST /api/procedimentos-desconto/batch-create with {"procedimentos":
    // the rows, each with "data_vigencia" set to `vigencia`}, 201: the created
    // rows. Refused with "Falha ao criar procedimentos."; wrapped with "Erro
    // de conexão: ".
    QCoro::Task<QList<ProcedimentoDesconto>> createMultipleProcedimentosDesconto(QList<Json> rows,
                                                                                 QDate vigencia) const;

    // DELETE /api/procedimentos-desconto/{id}, 200. Refused with "Falha ao
    // excluir procedimento."; wrapped with "Erro de conexão: ".
    QCoro::Task<void> deleteProcedimentoDesconto(int id) const;

    // POST /api/procedimentos-desconto/batch-update with {"ids", "update_type"
    // ("percentage" or "fixed"), "value" (always a real number: 10 goes as
    // 10.0), "changed_by_user_id", "data_vigencia"}, 200. Refused with
    // "Falha ao reajustar preços."; wrapped with "Erro de conexão: ".
    QCoro::Task<void> batchUpdatePrices(int userId, QDate vigencia, QList<int> ids, QString updateType,
                                        double value) const;

    // GET /api/procedimentos-desconto/{id}/history, 200: the history entries
    // as JSON objects in the reply's order. Refused with "Falha ao buscar
    // histórico de preços."; wrapped with "Erro de conexão: ".
    QCoro::Task<QList<Json>> fetchProcedimentoPriceHistory(int id) const;

    // POST /api/procedimentos-desconto/history/{entryId}/revert with
    // {"user_id"}, 200. Refused with "Falha ao reverter alteração."; wrapped
    // with "Erro de conexão ao reverter alteração: ".
    QCoro::Task<void> revertPriceChange(int entryId, int userId) const;

private:
    QString m_baseUrl;
};
