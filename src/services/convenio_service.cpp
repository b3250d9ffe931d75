/*
 * Talks to the backend about insurance plans and discounted prices. Each endpoint constant holds
 * the verb, path, expected status and error texts of one call. A method fills in the base address
 * and an id if the path has one, adds a JSON body where needed, and passes the request to
 * Http::fetch with a reader for the reply, or to Http::perform when it returns no result. The
 * methods share only the constants and the base address, so they need no set order.
 */
#include "services/convenio_service.h"

#include "services/http_request.h"
#include "services/request_guards.h"

namespace {

using Http::Endpoint;

// Must stay above the endpoints: the globals of one source file are initialised from top to
// bottom, and the guards below read this string while they are being built.
const QString kConnection = QStringLiteral("Erro de conexão: ");

// Plans.
const Endpoint kList("GET", "/api/convenios", 200, Refuse::fixed("Falha ao carregar convênios."),
                     Guard::wrapAll(kConnection, "fetchConvenios"));
// Unlike wrapAll on the list, Guard::all lets a refusal through with its own message and status,
// so a caller can still tell a 409 from a lost connection.
const Endpoint kCreate("POST", "/api/convenios", 201, Refuse::messageOr("Falha ao criar convênio."),
                       Guard::all(kConnection, "createConvenio"));
const Endpoint kUpdate("PUT", "/api/convenios/%1", 200, Refuse::messageOr("Falha ao atualizar convênio."),
                       Guard::all(kConnection, "updateConvenio"));
const Endpoint kDelete("DELETE", "/api/convenios/%1", 200, Refuse::messageOr("Falha ao excluir convênio."));

// Price rows.
const Endpoint kRows("GET", "/api/procedimentos-desconto", 200,
                     Refuse::fixed("Falha ao carregar procedimentos de desconto."),
                     Guard::all(QStringLiteral("Erro de conexão ao buscar preços: "), "fetchProcedimentosDesconto"));
const Endpoint kCreateRow("POST", "/api/procedimentos-desconto", 201, Refuse::messageOr("Falha ao criar procedimento."),
                          Guard::all(kConnection, "createProcedimentoDesconto"));
const Endpoint kUpdateRow("PUT", "/api/procedimentos-desconto/%1", 200,
                          Refuse::messageOr("Falha ao atualizar procedimento."),
                          Guard::all(kConnection, "updateProcedimentoDesconto"));
const Endpoint kCreateRows("POST", "/api/procedimentos-desconto/batch-create", 201,
                           Refuse::messageOr("Falha ao criar procedimentos."),
                           Guard::all(kConnection, "createMultipleProcedimentosDesconto"));
const Endpoint kDeleteRow("DELETE", "/api/procedimentos-desconto/%1", 200,
                          Refuse::messageOr("Falha ao excluir procedimento."),
                          Guard::all(kConnection, "deleteProcedimentoDesconto"));
const Endpoint kBatchUpdate("POST", "/api/procedimentos-desconto/batch-update", 200,
                            Refuse::messageOr("Falha ao reajustar preços."), Guard::all(kConnection, "batchUpdatePrices"));
const Endpoint kHistory("GET", "/api/procedimentos-desconto/%1/history", 200,
                        Refuse::messageOr("Falha ao buscar histórico de preços."),
                        Guard::all(kConnection, "fetchProcedimentoPriceHistory"));
const Endpoint kRevert("POST", "/api/procedimentos-desconto/history/%1/revert", 200,
                       Refuse::messageOr("Falha ao reverter alteração."),
                       Guard::all(QStringLiteral("Erro de conexão ao reverter alteração: "), "revertPriceChange"));

// Year first and zero-padded: 5 March 2024 becomes "2024-03-05". An invalid QDate becomes an empty
// string.
Json day(const QDate &date) { return stdstr(date.toString(QStringLiteral("yyyy-MM-dd"))); }

// Keeps the entry as raw JSON; its fields are not looked at here, so the caller must expect
// missing ones.
Json historyEntry(const Json &json) { return JsonRead::object(json, "entrada do histórico"); }

} // namespace

// ------------------------------------------------------------------ plans

QCoro::Task<QList<Convenio>> ConvenioService::fetchConvenios() const
{
    return Http::fetch(kList.at(m_baseUrl), Http::listOf(&Convenio::fromJson, "convênios"));
}

QCoro::Task<Convenio> ConvenioService::createConvenio(Json body) const
{
    return Http::fetch(kCreate.at(m_baseUrl).withJson(std::move(body)), &Convenio::fromJson);
}

QCoro::Task<Convenio> ConvenioService::updateConvenio(QString id, Json body) const
{
    // The slug is typed text: without pathSegment, a slash or question mark in it would split the
    // path or start a query.
    return Http::fetch(kUpdate.at(m_baseUrl, Http::pathSegment(id)).withJson(std::move(body)), &Convenio::fromJson);
}

QCoro::Task<void> ConvenioService::deleteConvenio(QString id) const
{
    return Http::perform(kDelete.at(m_baseUrl, Http::pathSegment(id)));
}

// ------------------------------------------------------------- price rows

QCoro::Task<QList<ProcedimentoDesconto>> ConvenioService::fetchProcedimentosDesconto() const
{
    return Http::fetch(kRows.at(m_baseUrl), Http::listOf(&ProcedimentoDesconto::fromJson, "procedimentos de desconto"));
}

QCoro::Task<ProcedimentoDesconto> ConvenioService::createProcedimentoDesconto(ProcedimentoDesconto row,
                                                                              QDate vigencia) const
{
    Json body = row.toJson();
    // Set after toJson(), so the date passed in replaces one the row already carries.
    body["data_vigencia"] = day(vigencia);
    return Http::fetch(kCreateRow.at(m_baseUrl).withJson(std::move(body)), &ProcedimentoDesconto::fromJson);
}

// A coroutine, unlike its neighbours, which just pass on the task they get. The exception for a
// missing id is therefore kept in the returned task and surfaces where the caller awaits it, not
// at the call itself.
QCoro::Task<ProcedimentoDesconto> ConvenioService::updateProcedimentoDesconto(ProcedimentoDesconto row, int userId,
                                                                              QDate vigencia) const
{
    if (!row.id)
        throw ApiException(QStringLiteral("ID do procedimento não pode ser nulo para atualização."));
    Json body = row.toJson();
    body["data_vigencia"] = day(vigencia);
    body["changed_by_user_id"] = userId;
    // Built in full before the wait, so that m_baseUrl is not needed once the request is running.
    Http::Request request = kUpdateRow.at(m_baseUrl, *row.id).withJson(std::move(body));
    co_return co_await Http::fetch(std::move(request), &ProcedimentoDesconto::fromJson);
}

QCoro::Task<QList<ProcedimentoDesconto>> ConvenioService::createMultipleProcedimentosDesconto(QList<Json> rows,
                                                                                             QDate vigencia) const
{
    // Starts as an array and not as null, so an empty list of rows is still sent as [].
    Json list = Json::array();
    // The list was taken by value, so dating its rows and moving them out leaves the caller's list
    // as it was. A date already in a row is overwritten.
    for (Json &row : rows) {
        row["data_vigencia"] = day(vigencia);
        list.push_back(std::move(row));
    }
    Json body = Json::object();
    body["procedimentos"] = std::move(list);
    return Http::fetch(kCreateRows.at(m_baseUrl).withJson(std::move(body)),
                       Http::listOf(&ProcedimentoDesconto::fromJson, "procedimentos criados"));
}

QCoro::Task<void> ConvenioService::deleteProcedimentoDesconto(int id) const
{
    return Http::perform(kDeleteRow.at(m_baseUrl, id));
}

QCoro::Task<void> ConvenioService::batchUpdatePrices(int userId, QDate vigencia, QList<int> ids, QString updateType,
                                                     double value) const
{
    // Ids 4 and 9 with "percentage" and 10 give "ids": [4, 9] and "value": 10.0. An empty list is
    // still sent, as []. The update type goes out as given, so the caller must pass one the
    // backend knows.
    Json idList = Json::array();
    for (int id : ids)
        idList.push_back(id);
    Json body = Json::object();
    body["ids"] = std::move(idList);
    body["update_type"] = stdstr(updateType);
    body["value"] = value;   // a double: 10 is written 10.0
    body["changed_by_user_id"] = userId;
    body["data_vigencia"] = day(vigencia);
    return Http::perform(kBatchUpdate.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<QList<Json>> ConvenioService::fetchProcedimentoPriceHistory(int id) const
{
    return Http::fetch(kHistory.at(m_baseUrl, id), Http::listOf(&historyEntry, "histórico de preços"));
}

QCoro::Task<void> ConvenioService::revertPriceChange(int entryId, int userId) const
{
    Json body = Json::object();
    body["user_id"] = userId;
    return Http::perform(kRevert.at(m_baseUrl, entryId).withJson(std::move(body)));
}
