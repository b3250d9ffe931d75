#pragma once

#include <QCoroTask>
#include <QFrame>
#include <QMenu>
#include <QPointer>

#include <functional>
#include <optional>

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class ProfileRefreshController;
class SessionController;
class UserProfileProvider;

// The white bar on top of the dashboard: the clinic's logo and name on the
// left; on the right the notification bell and the avatar button, whose menu
// holds "Meu Perfil", "Configurações", "Admin" (admin and master only) and
// "Sair". It is redrawn from UserProfileProvider whenever that notifies.
//
//     auto *header = new DashboardHeader(profiles, [this](int section, std::optional<int> related) {
//         navigateToSection(section, related);
//     });
//     header->setNotificationBell(bell);   // shown left of the avatar while a profile is loaded
class DashboardHeader : public QFrame {
    Q_OBJECT
public:
    using NavigateToSection = std::function<void(int sectionIndex, std::optional<int> relatedId)>;

    // The values the menu's entries hand to the selection handler.
    static inline const QString profileEntry = QStringLiteral("profile");
    static inline const QString settingsEntry = QStringLiteral("settings");
    static inline const QString adminEntry = QStringLiteral("admin");
    static inline const QString logoutEntry = QStringLiteral("logout");
    static constexpr int adminSection = 11;

    DashboardHeader(UserProfileProvider *profiles, NavigateToSection navigateToSection, QWidget *parent = nullptr);

    // Puts the notification bell where it belongs, left of the avatar (a
    // previous one is deleted). It is shown only while a profile is loaded.
    void setNotificationBell(QWidget *bell);
    QWidget *notificationBell() const { return m_bell; }

    QAbstractButton *profileMenuButton() const;
    // The profile menu while it is open.
    QMenu *profileMenu() const { return m_menu; }
    // Opens the profile menu as a press on the avatar does.
    QMenu *openProfileMenu();
    // Runs the effect of a menu entry ("profile", "settings", "admin", "logout").
    void onMenuSelected(const QString &value);

    // What the avatar button shows now.
    QString displayedName() const;     // "" while hidden in a narrow window
    QString displayedInitials() const; // "" unless the initials are shown
    QString photoAddress() const;      // "" unless a photo is shown or loading
    bool showsProgress() const;

private:
    class AvatarView;
    class ProfileMenuButton;

    void redraw();
    QCoro::Task<> openMyProfile(int userId);
    void showLogin();

    NavigateToSection m_navigate;
    QPointer<UserProfileProvider> m_provider;
    SessionController *m_session;
    ProfileRefreshController *m_profileRefresh;
    QHBoxLayout *m_bellSlot;
    QPointer<QWidget> m_bell;
    ProfileMenuButton *m_menuButton;
    QPointer<QMenu> m_menu;
};
