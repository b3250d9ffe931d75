/*
 * Talks to the backend's shift-change endpoints: lists, creates and updates requests, downloads a
 * receipt and reads the count awaiting HR. Each method builds its address from m_baseUrl before
 * its first co_await, then awaits the headers and after them the HTTP reply. One exact status
 * counts as success; any other becomes an ApiException that carries the status along with a
 * message.
 */
#include "services/shift_change_service.h"

#include "services/api_exception.h"
#include "services/api_helper.h"
#include "services/http_client.h"

#include <QUrlQuery>

using namespace JsonRead;

namespace {

const QString kPath = QStringLiteral("/api/shift-change-requests");

// Plain concatenation: a base that ends in a slash would put two slashes before the path.
QUrl address(const QString &base, const QString &path) { return QUrl(base + path, QUrl::TolerantMode); }

// The message of a refused status change.
QString statusChangeFailure(const QByteArray &body)
{
    // The fallback: a body that is not JSON, or is JSON but not an object, becomes the message
    // unchanged.
    const QString raw = QString::fromUtf8(body);
    try {
        const Json json = Json::parse(body.toStdString());
        if (!json.is_object())
            return raw;
        // {} and {"message": null} give the general text, while a message that is not a string,
        // such as {"message": 5}, gives the whole raw body.
        const auto it = json.find("message");
        if (it == json.end() || it->is_null())
            return QStringLiteral("Falha ao atualizar status.");
        return it->is_string() ? qstr(it->get<std::string>()) : raw;
    } catch (const Json::exception &) {
        return raw;
    }
}

} // namespace

QCoro::Task<QList<ShiftChangeRequest>> ShiftChangeService::getShiftChangeRequests(std::optional<int> userId,
                                                                                  bool hrView) const
{
    QUrl url = address(m_baseUrl, kPath);
    QUrlQuery query;
    if (userId)
        query.addQueryItem(QStringLiteral("user_id"), QString::number(*userId));
    if (hrView)
        query.addQueryItem(QStringLiteral("hr"), QStringLiteral("true"));
    // With neither filter set, the address keeps no query string.
    if (!query.isEmpty())
        url.setQuery(query);

    const Headers headers = co_await ApiHelper::getHeaders();
    const HttpReply reply = co_await Http::get(url, headers);
    if (reply.status != 200)
        throw ApiException(QStringLiteral("Falha ao buscar solicitações de troca."), reply.status);
    co_return list(parseJsonUtf8(reply.body), "solicitações de troca", &ShiftChangeRequest::fromJson);
}

// body is taken by value so that the coroutine frame owns it; a reference could dangle while the
// headers are awaited.
QCoro::Task<void> ShiftChangeService::createShiftChangeRequest(Json body) const
{
    const QUrl url = address(m_baseUrl, kPath);
    const Headers headers = co_await ApiHelper::getHeaders();
    const HttpReply reply = co_await Http::post(url, headers, encodeJson(body));
    // Only 201 means created; a 200 is reported as a failure too.
    if (reply.status != 201)
        throw ApiException(QStringLiteral("Falha ao criar solicitação de troca."), reply.status);
}

QCoro::Task<void> ShiftChangeService::updateShiftChangeStatus(int id, QString status, std::optional<int> approverId,
                                                              std::optional<QString> justification) const
{
    const QUrl url = address(m_baseUrl, kPath + QLatin1Char('/') + QString::number(id) + QStringLiteral("/status"));
    Json body = Json::object();
    body["status"] = toJsonValue(status);
    // An absent optional leaves its key out of the body instead of sending null.
    if (approverId)
        body["user_id"] = *approverId;
    if (justification)
        body["justification"] = toJsonValue(*justification);

    const Headers headers = co_await ApiHelper::getHeaders();
    const HttpReply reply = co_await Http::put(url, headers, encodeJson(body));
    // The server's own explanation is preferred here, where the other methods throw a fixed text.
    if (reply.status != 200)
        throw ApiException(statusChangeFailure(reply.body), reply.status);
}

QCoro::Task<QByteArray> ShiftChangeService::getReceiptPdf(int id) const
{
    const QUrl url = address(m_baseUrl, kPath + QLatin1Char('/') + QString::number(id) + QStringLiteral("/receipt"));
    const Headers headers = co_await ApiHelper::getHeaders();
    const HttpReply reply = co_await Http::get(url, headers);
    if (reply.status != 200)
        throw ApiException(QStringLiteral("Falha ao baixar o comprovante."), reply.status);
    co_return reply.body;
}

QCoro::Task<int> ShiftChangeService::getPendingHrApprovalCount() const
{
    const QUrl url = address(m_baseUrl, kPath + QStringLiteral("/pending-hr-count"));
    const Headers headers = co_await ApiHelper::getHeaders();
    const HttpReply reply = co_await Http::get(url, headers);
    if (reply.status != 200)
        throw ApiException(QStringLiteral("Falha ao buscar a contagem de solicitações pendentes."), reply.status);
    const Json json = parseJsonUtf8(reply.body);
    co_return intOr(object(json, "contagem"), "count", 0);
}
