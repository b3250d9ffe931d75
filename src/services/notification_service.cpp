/*
 * Sends the notification calls straight through Http::send and judges each status by hand.
 * request() adds the headers and sends no body; action() builds on it for the calls whose reply
 * matters only for its status, while the two reading calls decode the reply themselves.
 */
#include "services/notification_service.h"

#include "services/api_helper.h"
#include "services/http_client.h"

namespace {

// The id is appended as it is, so `path` must end in a slash: "/api/notifications/" and 7 give
// "/api/notifications/7".
QUrl address(const char *path, int id) { return Http::apiUrl(QString::fromLatin1(path) + QString::number(id)); }

// The arguments are taken by value so that they live in the coroutine while it waits for the
// headers.
QCoro::Task<HttpReply> request(QByteArray method, QUrl url)
{
    const Headers headers = co_await ApiHelper::getHeaders();
    std::optional<QByteArray> noBody;
    co_return co_await Http::send(std::move(method), std::move(url), headers, std::move(noBody));
}

// `failure` is a bare pointer used after a suspension, so it must outlive the task; the callers
// pass string literals.
QCoro::Task<void> action(QByteArray method, QUrl url, const char *failure)
{
    const HttpReply reply = co_await request(std::move(method), std::move(url));
    if (reply.status != 200)
        throw PlainException(QString::fromUtf8(failure));
}

} // namespace

QCoro::Task<QList<NotificationModel>> NotificationService::getNotifications(int userId)
{
    QByteArray method("GET");
    QUrl url = address("/api/notifications/", userId);
    const HttpReply reply = co_await request(std::move(method), std::move(url));
    if (reply.status != 200)
        throw PlainException(QStringLiteral("Falha ao carregar notificações"));
    co_return JsonRead::list(parseJson(reply.bodyUtf8()), "notificações", &NotificationModel::fromJson);
}

QCoro::Task<int> NotificationService::getUnreadCount(int userId)
{
    QByteArray method("GET");
    QUrl url = address("/api/notifications/unread-count/", userId);
    const HttpReply reply = co_await request(std::move(method), std::move(url));
    // A refused status looks the same as no unread notifications, whereas a transport failure
    // still throws.
    if (reply.status != 200)
        co_return 0;
    co_return JsonRead::intOr(parseJson(reply.bodyByCharset()), "unread_count", 0);
}

QCoro::Task<void> NotificationService::markAsRead(int id)
{
    // The id stands in the middle of this path, so address() does not fit.
    return action("POST", Http::apiUrl(QStringLiteral("/api/notifications/%1/read").arg(id)),
                  "Falha ao marcar notificação como lida");
}

QCoro::Task<void> NotificationService::markAllAsRead(int userId)
{
    return action("POST", address("/api/notifications/read-all/", userId), "Falha ao marcar notificações como lidas");
}

QCoro::Task<void> NotificationService::deleteAllNotifications(int userId)
{
    return action("DELETE", address("/api/notifications/delete-all/", userId), "Falha ao limpar as notificações");
}
