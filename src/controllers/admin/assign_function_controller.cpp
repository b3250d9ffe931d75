/*
 * Drives two dependent choices, a department and then one of its functions, and saves the chosen
 * function for one user. Each list sits in its own Loadable, and changed is emitted when a load
 * starts and again when its reply is accepted. The save runs apart from the lists, with m_saving
 * keeping it to one at a time.
 */
#include "controllers/admin/assign_function_controller.h"

#include "controllers/write.h"
#include "services/admin/organisation_service.h"

AssignFunctionController::AssignFunctionController(int userId, QObject *parent) : QObject(parent), m_userId(userId) {}

void AssignFunctionController::start() { loadDepartamentos(); }

QCoro::Task<> AssignFunctionController::loadDepartamentos()
{
    m_departamentos.begin();
    Q_EMIT changed();
    auto loading = m_departamentos.load(this, OrganisationService::getDepartamentos());
    if (!co_await std::move(loading))
        co_return;
    Q_EMIT changed();
}

void AssignFunctionController::chooseDepartamento(std::optional<int> id)
{
    m_departamento = id;
    // The function belongs to the department chosen before, so it goes before changed is emitted;
    // a view never sees it beside the new department.
    m_funcao.reset();
    if (!id) {
        m_funcoes.reset();
        Q_EMIT changed();
        return;
    }
    loadFuncoes(*id);
}

QCoro::Task<> AssignFunctionController::loadFuncoes(int departamentoId)
{
    // The functions of the department chosen before go at once.
    m_funcoes.reset(State::Loading);
    Q_EMIT changed();
    auto loading = m_funcoes.load(this, OrganisationService::getFuncoes(departamentoId));
    // A reply overtaken by a newer choice stops here without a signal; the newer load emits its
    // own.
    if (!co_await std::move(loading))
        co_return;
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
    if (m_saving)
        return;
    if (!m_funcao) {
        Q_EMIT feedback({QStringLiteral("Por favor, selecione uma função."), Feedback::Plain});
        return;
    }
    m_saving = true;
    Q_EMIT savingChanged(true);
    // The id is handed over by value, so choosing another function during the save does not alter
    // what is sent.
    runSave(*m_funcao);
}

QCoro::Task<> AssignFunctionController::runSave(int funcaoId)
{
    auto sending = Load::write(this, OrganisationService::updateUserFunction(m_userId, funcaoId),
                               {.failure = QStringLiteral("Erro ao atribuir função: "), .failureKind = Feedback::Plain},
                               [this] {
                                   m_saving = false;
                                   Q_EMIT savingChanged(false);
                               });
    if (co_await std::move(sending))
        Q_EMIT saved();
}
