/*
 * Decides whether the stored sign-in still holds, loads the user's profile and answers permission
 * questions from it. checkAuthStatus() reads the stored login and then goes through
 * fetchUserProfile(); that and refreshUserProfile() share loadProfile() and differ only in what a
 * failure does to the profile. The permission tests read the profile on hand, not the status, and
 * refuse when there is none.
 */
#include "providers/user_profile_provider.h"

#include <QPointer>

namespace {
const QString kRhFunction = QStringLiteral("Gestão de Pessoas (RH)");
}

QString toString(AuthStatus status)
{
    switch (status) {
    case AuthStatus::checking:
        return QStringLiteral("AuthStatus.checking");
    case AuthStatus::authenticated:
        return QStringLiteral("AuthStatus.authenticated");
    case AuthStatus::unauthenticated:
        return QStringLiteral("AuthStatus.unauthenticated");
    }
    return {};
}

UserProfileProvider::UserProfileProvider(QObject *parent) : QObject(parent) {}

QCoro::Task<> UserProfileProvider::checkAuthStatus()
{
    QPointer<UserProfileProvider> self(this);
    m_status = AuthStatus::checking;
    Q_EMIT changed();

    const AuthService::LoginStatus login = co_await m_authService.checkLoginStatus();
    if (!self)
        co_return;
    // Stands when the login is missing or names no user.
    AuthStatus status = AuthStatus::unauthenticated;
    if (login.isLoggedIn && login.userId) {
        // The load emits changed() itself while the status still reads `checking`; listeners learn
        // the outcome from the last signal below.
        const bool loaded = co_await fetchUserProfile(*login.userId);
        if (!self)
            co_return;
        status = loaded ? AuthStatus::authenticated : AuthStatus::unauthenticated;
    }
    m_status = status;
    Q_EMIT changed();
}

QCoro::Task<bool> UserProfileProvider::fetchUserProfile(int userId) { return loadProfile(userId, false); }

QCoro::Task<bool> UserProfileProvider::refreshUserProfile(int userId) { return loadProfile(userId, true); }

QCoro::Task<bool> UserProfileProvider::loadProfile(int userId, bool keepOnFailure)
{
    // An id of 0 or less ends here, without a request.
    if (userId < 1) {
        m_errorText = QStringLiteral("ID de usuário inválido.");
        co_return false;
    }
    QPointer<UserProfileProvider> self(this);
    m_isLoading = true;
    m_errorText.reset();
    Q_EMIT changed();

    bool loaded = false;
    std::optional<UserProfile> profile;
    std::optional<QString> error;
    try {
        profile = co_await m_authService.getUserProfile(userId);
        loaded = true;
    } catch (const std::exception &e) {
        // A plain error keeps its bare message; other kinds keep their text form.
        QString text = ::errorText(e);
        // 11 is the length of "Exception: ", so "Exception: Sem conexão" becomes "Sem conexão".
        const qsizetype at = text.indexOf(QLatin1String("Exception: "));
        if (at >= 0)
            text.remove(at, 11);
        error = text;
    }
    // `loaded` belongs to the coroutine, not to the provider, so it can still be returned after
    // the provider is gone.
    if (!self)
        co_return loaded;
    // After a failure `profile` is empty, so this assignment is what clears the old one; a refresh
    // skips it.
    if (loaded || !keepOnFailure)
        m_userProfile = profile;
    m_errorText = error;
    m_isLoading = false;
    Q_EMIT changed();
    co_return loaded;
}

bool UserProfileProvider::canPostNotice() const
{
    if (!m_userProfile)
        return false;
    switch (m_userProfile->cargo) {
    case UserRole::admin:
    case UserRole::gerente:
    case UserRole::coordenador:
    case UserRole::master:
        return true;
    default:
        return false;
    }
}

bool UserProfileProvider::isRhManager() const
{
    if (!m_userProfile)
        return false;
    const UserRole role = m_userProfile->cargo;
    // Only admin passes by role alone; unlike in canPostNotice(), master does not.
    if (role == UserRole::admin)
        return true;
    return (role == UserRole::gerente || role == UserRole::coordenador) && m_userProfile->funcaoNome == kRhFunction;
}

bool UserProfileProvider::canViewTool(const ToolRequirement &tool) const
{
    if (!m_userProfile)
        return false;
    // A tool that asks for nothing is open to whoever has a profile.
    if (!tool.requiredFunction && !tool.requiredCargo)
        return true;
    const UserRole role = m_userProfile->cargo;
    if (role == UserRole::admin || role == UserRole::master)
        return true;
    // Either part is enough: a tool asking for function A and role gerente opens for a coordenador
    // with function A and for a gerente with function B.
    if (tool.requiredFunction && m_userProfile->funcaoNome == tool.requiredFunction)
        return true;
    if (!tool.requiredCargo)
        return false;
    return *tool.requiredCargo == role;
}
