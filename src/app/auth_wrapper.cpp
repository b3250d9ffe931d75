#include "app/auth_wrapper.h"

#include "app/routes.h"
#include "widgets/behaviour/opening_focus.h"
#include "widgets/common/navigator.h"
#include "providers/holder_registry.h"
#include "providers/user_profile_provider.h"
#include "widgets/shell/splash_screen.h"

#include <QStackedLayout>
#include <QTimer>

AuthWrapper::AuthWrapper(HolderRegistry &holders, QWidget *parent)
    : QWidget(parent), m_holders(holders), m_stack(new QStackedLayout(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_provider = m_holders.get<UserProfileProvider>();
    connect(m_provider, &UserProfileProvider::changed, this, &AuthWrapper::follow);
    follow();
    // Once, after the first screen has been built; nobody waits for it.
    QTimer::singleShot(0, this, [provider = m_provider] {
        if (provider)
            provider->checkAuthStatus();
    });
}

void AuthWrapper::follow()
{
    if (!m_provider)
        return;
    Shown wanted = Shown::splash;
    int userId = 0;
    switch (m_provider->status()) {
    case AuthStatus::checking:
        wanted = Shown::splash;
        break;
    case AuthStatus::authenticated:
        wanted = Shown::dashboard;
        userId = m_provider->userProfile() ? m_provider->userProfile()->id : 0;
        break;
    case AuthStatus::unauthenticated:
        wanted = Shown::login;
        break;
    }
    // Notifications that leave the status as it was keep the screen (and
    // its state) as it is.
    if (wanted == m_shown && (wanted != Shown::dashboard || userId == m_dashboardUser))
        return;
    QWidget *next = nullptr;
    switch (wanted) {
    case Shown::splash:
        next = new SplashScreen;
        break;
    case Shown::dashboard:
        next = Routes::build(m_holders, Routes::dashboard, userId);
        break;
    case Shown::login:
    case Shown::none:
        next = Routes::build(m_holders, Routes::login);
        break;
    }
    if (m_current) {
        Navigator::markRemoved(m_current);
        m_stack->removeWidget(m_current);
        m_current->hide();
        m_current->deleteLater();
    }
    m_shown = wanted;
    m_dashboardUser = userId;
    m_current = next;
    m_stack->addWidget(next);
    m_stack->setCurrentWidget(next);
    // The new screen opens as a pushed one does: the keyboard in its first
    // field (the sign-in form's, once it is built). The first one opens with
    // this wrapper, when the navigator shows it; a wrapper taken off the
    // navigator opens nothing.
    if (parentWidget() && Navigator::isMounted(this))
        OpeningFocus::open(next);
}
