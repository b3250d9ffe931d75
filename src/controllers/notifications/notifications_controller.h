#pragma once

#include "controllers/feedback.h"
#include "controllers/loadable.h"
#include "models/plans/convenio.h"
#include "models/medico_model.h"
#include "models/notifications/notification_model.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

class UserProfileProvider;

// The signed-in user's notifications: the unread count, the list, the
// chosen kind and the expanded entry; the loads, the read marks, marking
// all read and deleting all; and where a tapped entry leads, with the
// record it needs (a doctor, a plan, a swap receipt).
//
//     auto *notifications = new NotificationsController(userId, profiles, this);
//     connect(notifications, &NotificationsController::changed, this, &Bell::refresh);
//     connect(notifications, &NotificationsController::medicoReady, this, &Bell::showMedico);
//     notifications->load();
//
// It does not poll: the count and the list load when asked (load(), a new
// user); the count again after each read mark, after marking all read and
// whenever the view asks (fetchUnreadCount); the list when the view asks
// (fetchNotifications).
//
// Messages (feedback), by kind:
//  - Warning: a load of the count or the list, a read mark or marking all
//    read failed ("Falha ao buscar contagem: …", "Falha ao buscar
//    notificações: …", "Falha ao marcar como lida: …", "Falha ao marcar
//    todas como lidas: …"). What is held stays; the failure is also in the
//    debug log ("varena.notifications"). The bell leaves these unshown.
//  - Info: a tapped entry's doctor or plan did not load ("Erro ao carregar
//    detalhes do médico: …", "Erro ao carregar detalhes do convênio: …").
//  - Error: the receipt did not come ("Erro ao baixar comprovante: …") or
//    deleting all failed ("Erro ao limpar notificações: …").
//  - Success: "Notificações limpas com sucesso!".
class NotificationsController : public QObject {
    Q_OBJECT
public:
    // Sections a notification leads to.
    static constexpr int newsBoardSection = 2;
    static constexpr int chatSection = 3;
    static constexpr int hrSection = 4;

    // The document name of a swap receipt.
    static QString receiptName(const QString &relatedId);
    // A whole number written in digits (an optional minus sign first), as
    // the backend writes ids; anything else is not one.
    static std::optional<int> wholeNumber(const QString &text);

    NotificationsController(int userId, UserProfileProvider *profiles, QObject *parent = nullptr);

    int userId() const { return m_userId; }
    // Another user: the count and the list are loaded again.
    void setUserId(int userId);

    int unreadCount() const { return m_unreadCount; }
    // Absent until a list was loaded.
    const std::optional<QList<NotificationModel>> &notifications() const { return m_notifications.value(); }
    bool isLoading() const { return m_notifications.isLoading(); }
    const std::optional<QString> &filter() const { return m_filter; }
    std::optional<int> expandedId() const { return m_expanded; }
    // The held notifications of the chosen kind, in the held order.
    QList<NotificationModel> visibleNotifications() const;

    // The count and the list, for a user id above 0.
    void load();
    // Starts fetching the count / the list (a list load already running is
    // not doubled). Failures leave what was held.
    void fetchUnreadCount();
    void fetchNotifications();
    // A kind chip: another kind becomes the filter, the chosen one clears it.
    void chooseChip(const std::optional<QString> &type);
    // Shows one body whole (shortening any other) or shortens it again.
    void toggleExpanded(int id);
    // The tap on a notification: marks it read here, tells the backend and
    // only then asks for the count again, and meanwhile follows it to what
    // it is about (one of the request signals below, or nothing).
    void tap(const NotificationModel &notification);
    void markAllAsRead();
    void deleteAll();

Q_SIGNALS:
    // Any part of the state changed.
    void changed();
    // Where a tapped notification leads. A section of the dashboard:
    // notices to the news board, polls to HR, chat messages to the chat
    // with the related id as the contact (when written in digits).
    void sectionRequested(int section, std::optional<int> relatedId);
    // A doctor's or a plan's details, looked up by the related id.
    void medicoReady(const Medico &medico);
    void convenioReady(const Convenio &convenio);
    // The receipt of an approved swap, named receiptName(related id).
    void receiptReady(const QString &name, const QByteArray &pdf);
    // Any other swap notification: the swap screen, HR's when the
    // signed-in user is an HR manager.
    void shiftChangesRequested(bool hrView);
    void feedback(const Feedback &message);

private:
    QCoro::Task<> loadCount(int userId);
    QCoro::Task<> loadList(int userId);
    QCoro::Task<> markReadThenCount(int id);
    QCoro::Task<> follow(NotificationModel notification);
    QCoro::Task<> lookUpMedico(QString relatedId);
    QCoro::Task<> lookUpConvenio(QString relatedId);
    QCoro::Task<> fetchReceipt(QString relatedId);
    QCoro::Task<> runMarkAll(int userId);
    QCoro::Task<> runDeleteAll(int userId);
    // Logs a failure that leaves the state as it was and reports it.
    void quietFailure(const QString &text);

    int m_userId;
    QPointer<UserProfileProvider> m_profiles;
    int m_unreadCount = 0;
    // Idle until the list is first asked for; a failed load leaves what is
    // held (nothing before the first list).
    Loadable<std::optional<QList<NotificationModel>>> m_notifications{Load::State::Idle, Load::OnFailure::Keep};
    std::optional<QString> m_filter;
    std::optional<int> m_expanded;
};
