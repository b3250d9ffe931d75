#pragma once

#include <QPointer>
#include <QWidget>

class HolderRegistry;
class QStackedLayout;
class UserProfileProvider;

// The first screen. Right after it is built it asks UserProfileProvider once
// to test the stored sign-in, and shows by the provider's status: the splash
// while `checking`, the dashboard of the loaded profile when `authenticated`,
// the login screen when `unauthenticated`. Later sign-ins and sign-outs move
// between screens through the navigator, not through this switch.
class AuthWrapper : public QWidget {
    Q_OBJECT
public:
    explicit AuthWrapper(HolderRegistry &holders, QWidget *parent = nullptr);
    QWidget *currentScreen() const { return m_current; }

private:
    enum class Shown { none, splash, dashboard, login };
    void follow();

    HolderRegistry &m_holders;
    QPointer<UserProfileProvider> m_provider;
    QStackedLayout *m_stack;
    QPointer<QWidget> m_current;
    Shown m_shown = Shown::none;
    int m_dashboardUser = 0;
};
