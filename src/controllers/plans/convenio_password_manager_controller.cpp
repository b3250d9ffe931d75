/*
 * Keeps the list of portal logins for one profile and runs its loads and deletions as coroutines.
 * start() copies the profile, and later loads and permission checks use that copy, so start() has
 * to come before them. A deletion that is taken ends in refresh(), which asks for the whole list
 * again instead of removing the entry locally.
 */
#include "controllers/plans/convenio_password_manager_controller.h"

#include "controllers/plans/portal_login_rules.h"
#include "controllers/write.h"
#include "providers/user_profile_provider.h"
#include "services/plans/convenio_password_service.h"

ConvenioPasswordManagerController::ConvenioPasswordManagerController(UserProfileProvider *profiles, QObject *parent)
    : QObject(parent), m_profiles(profiles)
{
}

void ConvenioPasswordManagerController::start()
{
    m_profile = m_profiles ? m_profiles->userProfile() : std::nullopt;
    refresh();
}

void ConvenioPasswordManagerController::refresh() { load(); }

QCoro::Task<> ConvenioPasswordManagerController::load()
{
    if (!m_profile || m_profile->id < 1) {
        // A load that failed at once; an earlier one still under way is dropped.
        m_logins.dropPending();
        m_logins.fail(QStringLiteral("ID do usuário não encontrado. Faça login novamente."));
        Q_EMIT changed();
        co_return;
    }
    // The loading state is announced before the wait, so the view can draw it while the request
    // runs.
    m_logins.begin();
    Q_EMIT changed();
    const ConvenioPasswordService service;
    auto loading = m_logins.load(this, service.getPasswords(m_profile->id));
    // On false the coroutine ends without touching or announcing anything more.
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

QList<ConvenioPassword> ConvenioPasswordManagerController::publicLogins() const
{
    QList<ConvenioPassword> out;
    for (const ConvenioPassword &login : logins())
        if (login.isPublic())
            out.append(login);
    return out;
}

QList<ConvenioPassword> ConvenioPasswordManagerController::privateLogins() const
{
    QList<ConvenioPassword> out;
    for (const ConvenioPassword &login : logins())
        if (!login.isPublic())
            out.append(login);
    return out;
}

void ConvenioPasswordManagerController::togglePasswords()
{
    m_showPasswords = !m_showPasswords;
    Q_EMIT changed();
}

bool ConvenioPasswordManagerController::canManage(const ConvenioPassword &login) const
{
    if (!m_profile)
        return false;
    return PortalLoginRules::canManage(login, m_profile->id, m_profile->cargo, PortalLoginRules::Place::Manager);
}

void ConvenioPasswordManagerController::deleteLogin(int id)
{
    // runDelete() sets the flag before its first wait, so a second call made while the request
    // runs stops here.
    if (m_deleting)
        return;
    runDelete(id);
}

QCoro::Task<> ConvenioPasswordManagerController::runDelete(int id)
{
    m_deleting = true;
    Q_EMIT changed();
    const ConvenioPasswordService service;
    auto deleting = Load::write(this, service.deletePassword(id),
                                {.failure = QStringLiteral("Erro ao excluir senha: "),
                                 .success = QStringLiteral("Senha excluída com sucesso!")},
                                [this] { m_deleting = false; });
    const auto deleted = co_await std::move(deleting);
    if (deleted.refused()) {
        // The list keeps what it showed.
        Q_EMIT changed();
        Q_EMIT deletionEnded(false);
    }
    // Covers a refusal, already announced above, and an outcome neither taken nor refused, which
    // ends without a signal.
    if (!deleted)
        co_return;
    Q_EMIT deletionEnded(true);
    // refresh() emits changed() itself, so this path needs no emit of its own.
    refresh();
}
