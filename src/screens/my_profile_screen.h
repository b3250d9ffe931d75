#pragma once

#include <QWidget>

// The signed-in user's own profile: photo, personal data and password.
class MyProfileScreen : public QWidget {
    Q_OBJECT
public:
    explicit MyProfileScreen(int userId, QWidget *parent = nullptr);

    int userId() const { return m_userId; }

private:
    int m_userId;
};
