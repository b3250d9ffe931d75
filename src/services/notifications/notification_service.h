#pragma once

#include "models/notifications/notification_model.h"

#include <QCoroTask>
#include <QList>

// The client of the signed-in user's notifications. It holds
// nothing: every call reads the base address from ApiConstants and the
// headers from ApiHelper::getHeaders, sends no body and catches nothing.
// Transport failures reach the caller as ClientException.
class NotificationService {
public:
    // GET /api/notifications/<userId>, 200: the JSON list read as UTF-8, in
    // the reply's order. Another status: PlainException "Falha ao carregar
    // notificações". A reply that is not a list of well-formed notifications:
    // the DecodingError / FormatException.
    static QCoro::Task<QList<NotificationModel>> getNotifications(int userId);

    // GET /api/notifications/unread-count/<userId>, 200: the integer under
    // "unread_count" (absent or null: 0), decoded by the declared character
    // set. Any other status gives 0. A body that is not JSON or a value that
    // is not an integer is an error.
    static QCoro::Task<int> getUnreadCount(int userId);

    // POST /api/notifications/<id>/read, 200. Otherwise PlainException
    // "Falha ao marcar notificação como lida".
    static QCoro::Task<void> markAsRead(int id);

    // POST /api/notifications/read-all/<userId>, 200. Otherwise
    // PlainException "Falha ao marcar notificações como lidas".
    static QCoro::Task<void> markAllAsRead(int userId);

    // DELETE /api/notifications/delete-all/<userId>, 200. Otherwise
    // PlainException "Falha ao limpar as notificações".
    static QCoro::Task<void> deleteAllNotifications(int userId);
};
