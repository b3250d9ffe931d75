/*
 * Leads from a department to one of its functions and assigns that function to one user. start()
 * loads the departments, chooseDepartamento() discards the earlier function and loads the new
 * list, and submit() sends m_funcao together with m_userId. The department itself is not sent; it
 * just decides which functions are offered.
 */
#include "controllers/assign_function_controller.h"

#include "services/auth_service.h"

AssignFunctionController::AssignFunctionController(int userId, QObject *parent) : QObject(parent), m_userId(userId) {}

void AssignFunctionController::start()
{
    m_departamentosState = State::Loading;
    m_departamentosError.clear();
    Q_EMIT changed();
    loadDepartamentos();
}

QCoro::Task<> AssignFunctionController::loadDepartamentos()
{
    auto loading = Load::run(this, AuthService::getDepartamentos());
    auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        m_departamentosError = outcome->error;
        m_departamentosState = State::Failed;
    } else {
        m_departamentos = std::move(*outcome->value);
        m_departamentosState = State::Loaded;
    }
    Q_EMIT changed();
}

void AssignFunctionController::chooseDepartamento(std::optional<int> id)
{
    m_departamento = id;
    // The old choice goes before the new list is requested, so submit() cannot send a function of
    // the department chosen before.
    m_funcao.reset();
    m_funcoes.clear();
    if (!id) {
        // With no department, a list still on its way must not fill m_funcoes after the state has
        // become Idle.
        m_funcaoLoads.dropPending();
        m_funcoesState = State::Idle;
        Q_EMIT changed();
        return;
    }
    m_funcoesState = State::Loading;
    Q_EMIT changed();
    loadFuncoes(*id);
}

QCoro::Task<> AssignFunctionController::loadFuncoes(int departamentoId)
{
    auto loading = Load::latest(this, m_funcaoLoads, AuthService::getFuncoes(departamentoId));
    auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        // A failed function list sets the state alone; its error text is not kept, unlike the
        // departments' one.
        m_funcoesState = State::Failed;
    } else {
        m_funcoes = std::move(*outcome->value);
        m_funcoesState = State::Loaded;
    }
    Q_EMIT changed();
}

void AssignFunctionController::chooseFuncao(std::optional<int> id)
{
    if (id == m_funcao)
        return;
    m_funcao = id;
    Q_EMIT changed();
}

void AssignFunctionController::submit()
{
    // A second press is ignored until runSave() has its outcome.
    if (m_saving)
        return;
    if (!m_funcao) {
        Q_EMIT feedback({QStringLiteral("Por favor, selecione uma função."), Feedback::Plain});
        return;
    }
    m_saving = true;
    Q_EMIT savingChanged(true);
    runSave(*m_funcao);
}

QCoro::Task<> AssignFunctionController::runSave(int funcaoId)
{
    auto sending = Load::run(this, AuthService::updateUserFunction(m_userId, funcaoId));
    const auto outcome = co_await std::move(sending);
    if (!outcome)
        co_return;
    // Cleared before the outcome is looked at, so a refused save can be submitted again.
    m_saving = false;
    Q_EMIT savingChanged(false);
    if (outcome->failed())
        Q_EMIT feedback({QStringLiteral("Erro ao atribuir função: ") + outcome->error, Feedback::Plain});
    else
        Q_EMIT saved();
}
