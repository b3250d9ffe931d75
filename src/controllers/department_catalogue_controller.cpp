/*
 * Keeps a two-level catalogue, departments and the functions under each, and writes changes to it
 * through AuthService. reload() drops the functions and starts load(), which fetches the
 * departments and then starts one loadFuncoes() per department, so the lists fill in
 * independently. save() and remove() hand over to coroutines that end in another reload() on
 * success and in error feedback on failure. m_generation, raised by reload(), ties the function
 * replies to the load that asked for them.
 */
#include "controllers/department_catalogue_controller.h"

#include "services/auth_service.h"

#include <QPointer>

namespace {

using Kind = DepartmentCatalogueController::Kind;

// Each task is taken into a named local before it is awaited.
QCoro::Task<> send(Kind kind, std::optional<int> id, QString nome, int departamentoId)
{
    // departamentoId counts only when a function is created; a rename of either kind goes by id
    // alone.
    if (kind == Kind::Departamento && id) {
        auto sending = AuthService::updateDepartamento(*id, std::move(nome));
        co_await std::move(sending);
    } else if (kind == Kind::Departamento) {
        auto sending = AuthService::createDepartamento(std::move(nome));
        co_await std::move(sending);
    } else if (id) {
        auto sending = AuthService::updateFuncao(*id, std::move(nome));
        co_await std::move(sending);
    } else {
        auto sending = AuthService::createFuncao(std::move(nome), departamentoId);
        co_await std::move(sending);
    }
}

} // namespace

DepartmentCatalogueController::DepartmentCatalogueController(QObject *parent) : QObject(parent) {}

QString DepartmentCatalogueController::nameError(const QString &typed)
{
    return typed.isEmpty() ? QStringLiteral("Este campo é obrigatório.") : QString();
}

void DepartmentCatalogueController::reload()
{
    m_state = State::Loading;
    m_error.clear();
    m_funcoes.clear();
    // Raised before load() runs, so function replies still under way from the previous load no
    // longer match and are dropped in loadFuncoes().
    ++m_generation;
    Q_EMIT changed();
    load();
}

QCoro::Task<> DepartmentCatalogueController::load()
{
    auto loading = Load::latest(this, m_loads, AuthService::getDepartamentos());
    auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        m_departamentos.clear();
        m_error = outcome->error;
        m_state = State::Failed;
        Q_EMIT changed();
        co_return;
    }
    m_departamentos = std::move(*outcome->value);
    m_state = State::Loaded;
    for (const CatalogueEntry &departamento : std::as_const(m_departamentos)) {
        const int id = CatalogueEntries::id(departamento);
        // The blank entry is in place before its load starts, so listeners of changed() find one
        // for every department.
        m_funcoes.insert(id, Funcoes{});
        loadFuncoes(id, m_generation);
    }
    Q_EMIT changed();
}

QCoro::Task<> DepartmentCatalogueController::loadFuncoes(int departamentoId, int generation)
{
    auto loading = Load::run(this, AuthService::getFuncoes(departamentoId));
    auto outcome = co_await std::move(loading);
    // A reload since then started loads of its own.
    if (!outcome || generation != m_generation)
        co_return;
    Funcoes &funcoes = m_funcoes[departamentoId];
    // A failure stays with this one department; m_state and the other departments' lists are
    // untouched.
    if (outcome->failed()) {
        funcoes.state = State::Failed;
        funcoes.error = outcome->error;
    } else {
        funcoes.state = State::Loaded;
        funcoes.entries = std::move(*outcome->value);
    }
    Q_EMIT funcoesChanged(departamentoId);
}

void DepartmentCatalogueController::save(Kind kind, std::optional<int> id, const QString &nome, int departamentoId)
{
    if (!nameError(nome).isEmpty())
        return;
    // Creations go one at a time: a second one is dropped while m_creating is set. Edits carry an
    // id and skip this guard.
    if (!id) {
        if (m_creating)
            return;
        m_creating = true;
        Q_EMIT creatingChanged(true);
    }
    runSave(kind, id, nome, departamentoId);
}

QCoro::Task<> DepartmentCatalogueController::runSave(Kind kind, std::optional<int> id, QString nome,
                                                     int departamentoId)
{
    // id is copied into send(), so it can still tell a creation from an edit after the wait.
    auto sending = Load::run(this, send(kind, id, std::move(nome), departamentoId));
    const auto outcome = co_await std::move(sending);
    if (!outcome)
        co_return;
    // Released before the outcome is examined, so a failed creation can be tried again.
    if (!id) {
        m_creating = false;
        Q_EMIT creatingChanged(false);
    }
    if (outcome->failed()) {
        Q_EMIT feedback({outcome->error, Feedback::Error});
        co_return;
    }
    Q_EMIT saved();
    reload();
}

void DepartmentCatalogueController::remove(Kind kind, int id) { runRemove(kind, id); }

QCoro::Task<> DepartmentCatalogueController::runRemove(Kind kind, int id)
{
    auto deleting = Load::run(this, kind == Kind::Departamento ? AuthService::deleteDepartamento(id)
                                                               : AuthService::deleteFuncao(id));
    const auto outcome = co_await std::move(deleting);
    if (!outcome)
        co_return;
    // Emitted for success and failure alike, ahead of the feedback or the reload.
    Q_EMIT deletionEnded();
    if (outcome->failed()) {
        Q_EMIT feedback({outcome->error, Feedback::Error});
        co_return;
    }
    reload();
}
