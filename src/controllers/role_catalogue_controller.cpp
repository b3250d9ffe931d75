/*
 * Keeps the list of role names in step with the backend by asking for it again after every
 * accepted change, rather than editing it locally. The public calls set flags and emit signals,
 * then start a coroutine that waits for AuthService's reply and reports through signals. An empty
 * outcome ends each coroutine before it touches a member.
 */
#include "controllers/role_catalogue_controller.h"

#include "services/auth_service.h"

namespace {

// The presence of an id picks renaming over creating. `nome` is taken by value so that the
// coroutine owns the text while it is suspended.
QCoro::Task<> send(std::optional<int> id, QString nome)
{
    // Each task is taken into a named local before it is awaited.
    if (id) {
        auto updating = AuthService::updateRole(*id, std::move(nome));
        co_await std::move(updating);
    } else {
        auto creating = AuthService::createRole(std::move(nome));
        co_await std::move(creating);
    }
}

} // namespace

RoleCatalogueController::RoleCatalogueController(QObject *parent) : QObject(parent) {}

QString RoleCatalogueController::nameError(const QString &typed)
{
    return typed.trimmed().isEmpty() ? QStringLiteral("O nome é obrigatório.") : QString();
}

void RoleCatalogueController::reload()
{
    // State and error are set before changed(), so a slot reading them sees Loading without an old
    // error; m_roles keeps its entries until the reply.
    m_state = State::Loading;
    m_error.clear();
    Q_EMIT changed();
    load();
}

QCoro::Task<> RoleCatalogueController::load()
{
    auto loading = Load::latest(this, m_loads, AuthService::getRoles());
    auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        m_roles.clear();
        m_error = outcome->error;
        m_state = State::Failed;
    } else {
        m_roles = std::move(*outcome->value);
        m_state = State::Loaded;
    }
    Q_EMIT changed();
}

void RoleCatalogueController::save(std::optional<int> id, const QString &typed)
{
    if (!nameError(typed).isEmpty())
        return;
    if (!id) {
        if (m_creating)
            return;
        // Set only after the name check, so a refused name cannot leave the flag on.
        m_creating = true;
        Q_EMIT creatingChanged(true);
    }
    runSave(id, typed.trimmed());
}

QCoro::Task<> RoleCatalogueController::runSave(std::optional<int> id, QString nome)
{
    auto sending = Load::run(this, send(id, std::move(nome)));
    const auto outcome = co_await std::move(sending);
    if (!outcome)
        co_return;
    // Cleared before the failure test, so a refused creation can be tried again.
    if (!id) {
        m_creating = false;
        Q_EMIT creatingChanged(false);
    }
    if (outcome->failed()) {
        Q_EMIT feedback({QStringLiteral("Erro: ") + outcome->error, Feedback::Error});
        co_return;
    }
    Q_EMIT saved();
    reload();
}

void RoleCatalogueController::remove(int id) { runRemove(id); }

QCoro::Task<> RoleCatalogueController::runRemove(int id)
{
    auto deleting = Load::run(this, AuthService::deleteRole(id));
    const auto outcome = co_await std::move(deleting);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        Q_EMIT feedback({QStringLiteral("Erro: ") + outcome->error, Feedback::Error});
        co_return;
    }
    reload();
}
