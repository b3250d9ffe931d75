#pragma once

#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QWidget;
class ToggleSwitch;
class UserProfileProvider;

// "Configurações", opened from the header's menu: two switches that only
// move while the page is open ("Modo Escuro" off, "Notificações Push" on at
// every opening; nothing reads, saves or applies them), "Idioma" (not
// built yet: it says so), "Sobre" (the toolkit's about box) and, for the
// role admin only, "Gerenciamento de Usuários", which opens the user list.
// That entry follows the signed-in profile while the page is open.
//
//     Navigator::of(this)->pushNamed(Routes::settings);
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(UserProfileProvider *profiles, QWidget *parent = nullptr);

    ToggleSwitch *darkModeSwitch() const { return m_darkMode; }
    ToggleSwitch *notificationsSwitch() const { return m_notifications; }
    QAbstractButton *languageEntry() const { return m_language; }
    QAbstractButton *aboutEntry() const { return m_about; }
    // Shown only while the signed-in user is an administrator.
    QAbstractButton *userManagementEntry() const { return m_userManagement; }

private:
    void followProfile();
    void showAbout();

    QPointer<UserProfileProvider> m_profiles;
    ToggleSwitch *m_darkMode;
    ToggleSwitch *m_notifications;
    QAbstractButton *m_language;
    QAbstractButton *m_about;
    QAbstractButton *m_userManagement;
    QWidget *m_userManagementDivider;
};
