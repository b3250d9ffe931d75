#include "screens/my_profile_screen.h"

#include <QLabel>
#include <QVBoxLayout>

MyProfileScreen::MyProfileScreen(int userId, QWidget *parent)
    : QWidget(parent), m_userId(userId)
{
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Meu Perfil"), this));
}
