#pragma once

#include "controllers/notifications/notifications_controller.h"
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
// Its NotificationsController holds the notifications and their filter and
// does the loads and writes; the bell shows the count, the page shows the
// rest, and the bell takes a tapped notification where the controller says
// it leads.
//
//     auto *bell = new NotificationIcon(profile.id, profiles, [this](int section, std::optional<int> contact) {
//         navigateToSection(section, contact);
//     });
//
// The count and the list are loaded when it is created (for a user id
// above 0); the count again whenever the page closes.
class NotificationIcon : public QToolButton {
    Q_OBJECT
public:
    // Moves the dashboard to a section; `relatedId` is the chat contact.
    using NavigateToSection = std::function<void(int sectionIndex, std::optional<int> relatedId)>;

    // One filter chip of the page.
    struct Chip {
        QString label;
        std::optional<QString> type;   // none: every notification
    };
    static const QList<Chip> &chips();
    // The icon of a notification's type (a bell for any other type).
    static IconFont::Glyph glyphFor(const std::optional<QString> &type);

    NotificationIcon(int userId, UserProfileProvider *profiles, NavigateToSection navigate, QWidget *parent = nullptr);
    ~NotificationIcon() override;

    NotificationsController *controller() const { return m_controller; }
    int userId() const { return m_controller->userId(); }
    // The header shows the bell for another user: both are loaded again.
    void setUserId(int userId) { m_controller->setUserId(userId); }

    CountBadge *badge() const { return m_badge; }
    NotificationsPage *page() const;

    // Opens the page over the whole window (through the navigator).
    void openPage();

private:
    QCoro::Task<> runPage();
    void showCount();
    void showFeedback(const Feedback &feedback);
    void openShiftChangeScreen(bool hrView);
    void presentReceipt(const QString &name, const QByteArray &pdf);
    // The screen of a route (a record's details) in a closable dialog.
    void showInDialog(const QString &route, const QVariant &record);
    // Where dialogs and messages are attached: the page while it is open.
    QWidget *context();

    NotificationsController *m_controller;
    NavigateToSection m_navigate;
    CountBadge *m_badge;
    QVariantAnimation *m_badgeSlide;
    QPointer<NotificationsPage> m_page;
    int m_shownCount = 0;
};
