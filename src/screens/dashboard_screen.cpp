#include "screens/dashboard_screen.h"

#include "app/my_app.h"
#include "app/routes.h"
#include "app/theme.h"
#include "platform/navigator.h"
#include "providers/user_profile_provider.h"
#include "services/auth_service.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

DashboardScreen::DashboardScreen(int userId, QWidget *parent)
    : QWidget(parent), m_userId(userId), m_greeting(Theme::label(QString(), 16, QFont::Normal, Theme::greyDark))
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
    m_greeting->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_greeting);

    auto *signOutButton = new QPushButton(QStringLiteral("Sair"));
    signOutButton->setObjectName(QStringLiteral("signOut"));
    signOutButton->setCursor(Qt::PointingHandCursor);
    layout->addWidget(signOutButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    connect(signOutButton, &QPushButton::clicked, this, [this] { signOut(); });

    if (auto *provider = MyApp::instance()->provider<UserProfileProvider>())
        connect(provider, &UserProfileProvider::changed, this, &DashboardScreen::refreshGreeting);
    refreshGreeting();
}

void DashboardScreen::refreshGreeting()
{
    const auto *provider = MyApp::instance()->provider<UserProfileProvider>();
    const auto &profile = provider->userProfile();
    m_greeting->setText(profile && profile->id == m_userId && !profile->nome.isEmpty()
                            ? QStringLiteral("Olá, %1!").arg(profile->nome)
                            : QString());
    m_greeting->setVisible(!m_greeting->text().isEmpty());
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
