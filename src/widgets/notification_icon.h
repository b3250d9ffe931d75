#pragma once

#include "models/notification_model.h"
#include "platform/icon_font.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QToolButton>

#include <functional>
#include <optional>

class UserProfileProvider;

class CountBadge;
class NotificationsPage;
class QVariantAnimation;

// The bell of the dashboard's header: an icon button with the number of
// unread notifications in a red badge, which opens the notifications page.
// It holds the notifications and their filter; the page shows this state
// and calls back here for everything it does.
//
//     auto *bell = new NotificationIcon(profile.id, profiles, [this](int section, std::optional<int> contact) {
//         navigateToSection(section, contact);
//     });
//
// It does not poll: the count and the list are loaded when it is created
// (for a user id above 0); the count again after each tap on a
// notification, after marking all read and whenever the page closes; the
// list again when the page asks for it (refresh).
class NotificationIcon : public QToolButton {
    Q_OBJECT
public:
    // Moves the dashboard to a section; `relatedId` is the chat contact.
    using NavigateToSection = std::function<void(int sectionIndex, std::optional<int> relatedId)>;

    // Sections a notification leads to.
    static constexpr int newsBoardSection = 2;
    static constexpr int chatSection = 3;
    static constexpr int hrSection = 4;

    // One filter chip of the page.
    struct Chip {
        QString label;
        std::optional<QString> type;   // none: every notification
    };
    static const QList<Chip> &chips();
    // The icon of a notification's type (a bell for any other type).
    static IconFont::Glyph glyphFor(const std::optional<QString> &type);
    // The document name of a swap receipt.
    static QString receiptName(const QString &relatedId);

    NotificationIcon(int userId, UserProfileProvider *profiles, NavigateToSection navigate, QWidget *parent = nullptr);
    ~NotificationIcon() override;

    int userId() const { return m_userId; }
    // The header shows the bell for another user: both are loaded again.
    void setUserId(int userId);

    CountBadge *badge() const { return m_badge; }
    NotificationsPage *page() const;

    // ------------------------------------------------------------- state
    int unreadCount() const { return m_unreadCount; }
    // Absent until a list was loaded.
    const std::optional<QList<NotificationModel>> &notifications() const { return m_notifications; }
    bool isLoading() const { return m_loading; }
    const std::optional<QString> &filter() const { return m_filter; }
    std::optional<int> expandedId() const { return m_expanded; }
    // The held notifications of the selected kind, in the held order.
    QList<NotificationModel> visibleNotifications() const;

    // ----------------------------------------------------------- actions
    // Opens the page over the whole window (through the navigator).
    void openPage();
    // Starts fetching the count / the list (a list load already running is
    // not doubled). Failures leave what was held.
    void fetchUnreadCount();
    void fetchNotifications();
    // A chip: another kind becomes the filter, the selected one clears it.
    void chooseChip(const std::optional<QString> &type);
    // Shows one body whole (shortening any other) or shortens it again.
    void toggleExpanded(int id);
    // The tap on a notification: mark it read here, tell the backend (then
    // count again) and follow it to what it is about.
    void tap(const NotificationModel &notification);
    void markAllAsRead();
    void deleteAll();

Q_SIGNALS:
    // Any part of the state changed.
    void changed();

private:
    QCoro::Task<> loadCount(int userId);
    QCoro::Task<> loadList(int userId);
    QCoro::Task<> markReadThenCount(int id);
    QCoro::Task<> route(NotificationModel notification);
    QCoro::Task<> showMedico(QString relatedId);
    QCoro::Task<> showConvenio(QString relatedId);
    QCoro::Task<> presentReceipt(QString relatedId);
    QCoro::Task<> runMarkAll(int userId);
    QCoro::Task<> runDeleteAll(int userId);
    QCoro::Task<> runPage();
    void openShiftChangeScreen();
    void setUnreadCount(int count);
    // The screen of a route (a record's details) in a closable dialog.
    void showInDialog(const QString &route, const QVariant &record);
    // Where dialogs and messages are attached: the page while it is open.
    QWidget *context();
    void loadAll();

    int m_userId;
    QPointer<UserProfileProvider> m_profiles;
    NavigateToSection m_navigate;
    CountBadge *m_badge;
    QVariantAnimation *m_badgeSlide;
    QPointer<NotificationsPage> m_page;

    int m_unreadCount = 0;
    std::optional<QList<NotificationModel>> m_notifications;
    bool m_loading = false;
    std::optional<QString> m_filter;
    std::optional<int> m_expanded;
};
