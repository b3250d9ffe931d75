/*
 * Turns each operation on shift-swap requests into one HTTP call. The constants below pair a
 * method and path with the one status that counts as success and the way a refusal is reported;
 * the methods add the base address, the id, and the query or JSON body. Most return the task of
 * Http::fetch or Http::perform directly, so failures travel to the caller; only the pending count
 * awaits its task here, because it has to catch them.
 */
#include "services/swaps/shift_change_service.h"

#include "services/api_exception.h"
#include "services/http_request.h"

#include <QUrlQuery>

using namespace JsonRead;

namespace {

// The message of a refused status change: the reply's text `message`,
// "Falha ao atualizar status." without one, the raw body otherwise.
void statusChangeRefusal(const HttpReply &reply, const QString &fallback)
{
    const QString raw = QString::fromUtf8(reply.body);
    QString message = raw;
    try {
        const Json json = Json::parse(reply.body.toStdString());
        // `message` still holds the raw body here and changes only for an object:
        // {"message":"Negado"} gives Negado, {} gives the fallback, while {"message":5} and [1]
        // keep the raw text, as does a body that fails to parse.
        if (json.is_object()) {
            const auto it = json.find("message");
            if (it == json.end() || it->is_null())
                message = fallback;
            else if (it->is_string())
                message = qstr(it->get<std::string>());
        }
    } catch (const Json::exception &) {
    }
    throw ApiException(message, reply.status);
}

const Http::Endpoint kList("GET", "/api/shift-change-requests", 200,
                           Refuse::fixed("Falha ao buscar solicitações de troca."));
const Http::Endpoint kCreate("POST", "/api/shift-change-requests", 201,
                             Refuse::fixed("Falha ao criar solicitação de troca."));
const Http::Endpoint kStatus("PUT", "/api/shift-change-requests/%1/status", 200,
                             {&statusChangeRefusal, "Falha ao atualizar status."});
const Http::Endpoint kReceipt("GET", "/api/shift-change-requests/%1/receipt", 200,
                              Refuse::fixed("Falha ao baixar o comprovante."));
const Http::Endpoint kPendingCount("GET", "/api/shift-change-requests/pending-hr-count", 200,
                                   Refuse::fixed("Falha ao buscar a contagem de solicitações pendentes."));

QByteArray bodyBytes(const HttpReply &reply) { return reply.body; }

int pendingCount(const Json &json) { return intOr(object(json, "contagem"), "count", 0); }

} // namespace

QCoro::Task<QList<ShiftChangeRequest>> ShiftChangeService::getShiftChangeRequests(std::optional<int> userId,
                                                                                  bool hrView) const
{
    // The two filters are independent: user 7 with the HR view gives user_id=7&hr=true. A false
    // `hrView` sends no `hr` item at all, rather than hr=false.
    QUrlQuery query;
    if (userId)
        query.addQueryItem(QStringLiteral("user_id"), QString::number(*userId));
    if (hrView)
        query.addQueryItem(QStringLiteral("hr"), QStringLiteral("true"));
    return Http::fetch(kList.at(m_baseUrl).withQuery(query),
                       Http::listOf(&ShiftChangeRequest::fromJson, "solicitações de troca"));
}

QCoro::Task<void> ShiftChangeService::createShiftChangeRequest(Json body) const
{
    return Http::perform(kCreate.at(m_baseUrl).withJson(std::move(body)));
}

QCoro::Task<void> ShiftChangeService::updateShiftChangeStatus(int id, QString status, std::optional<int> approverId,
                                                              std::optional<QString> justification) const
{
    // An optional without a value leaves its key out of the body instead of sending null, so the
    // backend can tell "not given" from a value.
    Json body = Json::object();
    body["status"] = toJsonValue(status);
    if (approverId)
        body["user_id"] = *approverId;
    if (justification)
        body["justification"] = toJsonValue(*justification);
    return Http::perform(kStatus.at(m_baseUrl, id).withJson(std::move(body)));
}

QCoro::Task<QByteArray> ShiftChangeService::getReceiptPdf(int id) const
{
    return Http::fetch(kReceipt.at(m_baseUrl, id), &bodyBytes);
}

QCoro::Task<int> ShiftChangeService::getPendingHrApprovalCount() const
{
    // A failure inside the task is rethrown at the co_await, so that has to stand within the try.
    // Returning the task directly, as the other methods do, would pass the failure on to the
    // caller instead of answering 0.
    auto counting = Http::fetch(kPendingCount.at(m_baseUrl), &pendingCount);
    try {
        co_return co_await std::move(counting);
    } catch (const std::exception &) {
        // Whatever went wrong, nothing is known to be pending.
        co_return 0;
    }
}
