#pragma once

#include "models/usuario_perfil_model.h"
#include "services/shell/auth_service.h"

#include <QCoroTask>
#include <QObject>

#include <optional>

// The sign-in status that the first screen follows.
enum class AuthStatus { checking, authenticated, unauthenticated };
// "AuthStatus.<name>".
QString toString(AuthStatus status);

// What a tool of the tools grid asks of the user; both parts may be absent.
struct ToolRequirement {
    std::optional<QString> requiredFunction;   // a job-function name
    std::optional<UserRole> requiredCargo;
};

// Who is signed in: the status, the signed-in user's profile and the
// permission tests every screen uses. Emits changed() when any of it changes.
class UserProfileProvider : public QObject {
    Q_OBJECT
public:
    explicit UserProfileProvider(QObject *parent = nullptr);

    // Tests the stored sign-in once at start: `authenticated` when a stored
    // token names a user whose profile loads, else `unauthenticated`.
    QCoro::Task<> checkAuthStatus();
    // Loads the profile of `userId`; true when it was loaded. A failure
    // clears the profile and keeps its text in errorText().
    QCoro::Task<bool> fetchUserProfile(int userId);
    // Loads the signed-in user's profile again (after the own profile page
    // closed). Like fetchUserProfile, except that a failure keeps the profile
    // on hand, so the session keeps its permissions until the next sign-in;
    // the failure's text is in errorText().
    QCoro::Task<bool> refreshUserProfile(int userId);

    const std::optional<UserProfile> &userProfile() const { return m_userProfile; }
    AuthStatus status() const { return m_status; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorText() const { return m_errorText; }

    // Role admin, gerente, coordenador or master.
    bool canPostNotice() const;
    // Role admin; or gerente or coordenador with the function
    // "Gestão de Pessoas (RH)" exactly.
    bool isRhManager() const;
    bool canViewTool(const ToolRequirement &tool) const;

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<bool> loadProfile(int userId, bool keepOnFailure);

    AuthService m_authService;
    std::optional<UserProfile> m_userProfile;
    bool m_isLoading = false;
    std::optional<QString> m_errorText;
    AuthStatus m_status = AuthStatus::checking;
};
