/*
 * Reloads a user's profile through the shared provider and emits feedback only when that fails.
 */
#include "controllers/shell/profile_refresh_controller.h"

#include "providers/user_profile_provider.h"

ProfileRefreshController::ProfileRefreshController(UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_profiles(profiles)
{
}

void ProfileRefreshController::refresh(int userId) { run(userId); }

QCoro::Task<> ProfileRefreshController::run(int userId)
{
    // Either object may be destroyed during the wait, so this one is checked before any member is
    // read, and the provider again before its error text is taken.
    QPointer<ProfileRefreshController> self(this);
    if (!m_profiles)
        co_return;
    const bool loaded = co_await m_profiles->refreshUserProfile(userId);
    if (!self || loaded)
        co_return;
    const QString error = m_profiles ? m_profiles->errorText().value_or(QString()) : QString();
    Q_EMIT feedback({QStringLiteral("Erro ao recarregar o perfil: ") + error, Feedback::Error});
}
