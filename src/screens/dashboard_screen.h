#pragma once

#include <QCoroTask>
#include <QWidget>

// The screen of a signed-in user. For now a plain page with the
// application's name and the way out ("Sair"), which removes the stored
// sign-in and replaces the screen by the login screen.
class DashboardScreen : public QWidget {
    Q_OBJECT
public:
    explicit DashboardScreen(int userId, QWidget *parent = nullptr);
    int userId() const { return m_userId; }

private:
    QCoro::Task<> signOut();

    int m_userId;
};
