/*
 * Declares the notification calls as endpoints and leaves sending, status checks and refusals to
 * the shared request step. The list and the unread count are read through Http::fetch, while the
 * marking and deleting calls use Http::perform, which leaves the body unread. No endpoint has a
 * connection form, so failures arrive as they were thrown.
 */
#include "services/notifications/notification_service.h"

#include "services/http_request.h"

namespace {

const Http::Endpoint kList("GET", "/api/notifications/%1", 200, Refuse::plain("Falha ao carregar notificações"));
// Any status is read: another than 200 counts as none unread.
const Http::Endpoint kUnreadCount = Http::Endpoint("GET", "/api/notifications/unread-count/%1", 200, {}).accepting({});
const Http::Endpoint kMarkRead("POST", "/api/notifications/%1/read", 200,
                               Refuse::plain("Falha ao marcar notificação como lida"));
const Http::Endpoint kMarkAllRead("POST", "/api/notifications/read-all/%1", 200,
                                  Refuse::plain("Falha ao marcar notificações como lidas"));
const Http::Endpoint kDeleteAll("DELETE", "/api/notifications/delete-all/%1", 200,
                                Refuse::plain("Falha ao limpar as notificações"));

// Decoded by the declared character set, unlike the other replies.
int unreadCount(const HttpReply &reply)
{
    // The status is judged here because the endpoint's empty list lets every reply through. A 404
    // gives 0 before its body is parsed.
    if (reply.status != 200)
        return 0;
    return JsonRead::intOr(parseJson(reply.bodyByCharset()), "unread_count", 0);
}

} // namespace

QCoro::Task<QList<NotificationModel>> NotificationService::getNotifications(int userId)
{
    return Http::fetch(kList.now(userId), Http::listOf(&NotificationModel::fromJson, "notificações"));
}

QCoro::Task<int> NotificationService::getUnreadCount(int userId)
{
    // The reader must take the whole reply, since one that takes Json would see neither the status
    // nor the declared character set.
    return Http::fetch(kUnreadCount.now(userId), &unreadCount);
}

QCoro::Task<void> NotificationService::markAsRead(int id) { return Http::perform(kMarkRead.now(id)); }

QCoro::Task<void> NotificationService::markAllAsRead(int userId) { return Http::perform(kMarkAllRead.now(userId)); }

QCoro::Task<void> NotificationService::deleteAllNotifications(int userId)
{
    return Http::perform(kDeleteAll.now(userId));
}
