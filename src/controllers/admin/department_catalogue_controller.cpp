/*
 * Extends CatalogueController by a second level: a list of functions for each department, kept in
 * a hash by department id. The overrides supply the department list, empty the hash on a reload
 * and start the function loads once the departments are there. Saving and deleting either kind
 * goes through the base class.
 */
#include "controllers/admin/department_catalogue_controller.h"

#include "controllers/load.h"
#include "services/admin/organisation_service.h"

#include <utility>

namespace {

const CatalogueController::NameRules kDepartmentRules{false, QStringLiteral("Este campo é obrigatório."), QString()};

} // namespace

DepartmentCatalogueController::DepartmentCatalogueController(QObject *parent) : CatalogueController(kDepartmentRules, parent) {}

QString DepartmentCatalogueController::nameError(const QString &typed) { return kDepartmentRules.error(typed); }

QCoro::Task<QList<CatalogueEntry>> DepartmentCatalogueController::fetch() { return OrganisationService::getDepartamentos(); }

void DepartmentCatalogueController::reloading()
{
    m_funcoes.clear();
    // Marks the loads still running as outdated: one started under generation 3 finds 4 when it
    // returns and is dropped, even if its department is in the new list too.
    ++m_generation;
}

void DepartmentCatalogueController::loaded()
{
    for (const CatalogueEntry &departamento : departamentos()) {
        const int id = CatalogueEntries::id(departamento);
        // Inserted before the load starts, so the fresh Loading entry cannot overwrite a result.
        m_funcoes.insert(id, Funcoes{});
        loadFuncoes(id, m_generation);
    }
}

QCoro::Task<> DepartmentCatalogueController::loadFuncoes(int departamentoId, int generation)
{
    auto loading = Load::run(this, OrganisationService::getFuncoes(departamentoId));
    auto outcome = co_await std::move(loading);
    // A reload since then started loads of its own.
    if (!outcome || generation != m_generation)
        co_return;
    // The reference is taken after the wait, since inserts made meanwhile could have moved the
    // hash's entries.
    Funcoes &funcoes = m_funcoes[departamentoId];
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
    // The kind picks department or function, the id picks renaming or creation. A function without
    // an id and with departamentoId 5 is created in department 5; a renaming ignores
    // departamentoId.
    saveEntry(id, nome, [kind, id, departamentoId](QString typed) {
        if (kind == Kind::Departamento)
            return id ? OrganisationService::updateDepartamento(*id, std::move(typed))
                      : OrganisationService::createDepartamento(std::move(typed));
        return id ? OrganisationService::updateFuncao(*id, std::move(typed))
                  : OrganisationService::createFuncao(std::move(typed), departamentoId);
    });
}

void DepartmentCatalogueController::remove(Kind kind, int id)
{
    removeEntry(kind == Kind::Departamento ? OrganisationService::deleteDepartamento(id) : OrganisationService::deleteFuncao(id));
}
