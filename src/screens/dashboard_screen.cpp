#include "screens/dashboard_screen.h"

#include "app/routes.h"
#include "app/theme.h"
#include "platform/navigator.h"
#include "services/auth_service.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DashboardScreen::DashboardScreen(int userId, QWidget *parent) : QWidget(parent), m_userId(userId)
{
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addStretch(1);

    auto *logo = new QLabel;
    logo->setPixmap(Theme::logo().scaled(100, 100, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    layout->addWidget(logo);
    auto *title = Theme::label(QStringLiteral("Intranet Varena"), 24, QFont::Bold, Theme::darkGrey);
    title->setAlignment(Qt::AlignCenter);
    layout->addWidget(title);

    auto *signOutButton = new QPushButton(QStringLiteral("Sair"));
    signOutButton->setObjectName(QStringLiteral("signOut"));
    signOutButton->setCursor(Qt::PointingHandCursor);
    layout->addWidget(signOutButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(signOutButton, &QPushButton::clicked, this, [this] { signOut(); });
}

QCoro::Task<> DashboardScreen::signOut()
{
    QPointer<DashboardScreen> self(this);
    try {
        co_await AuthService::logout();
    } catch (const std::exception &e) {
        logUnexpectedFailure(QStringLiteral("logout"), e);
    }
    if (!Navigator::isMounted(self))
        co_return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->replaceNamed(Routes::login);
}
