/*
 * Binds the general catalogue controller to the role calls of OrganisationService. The base class
 * receives the naming rules and the fetch, and is handed the writes as tasks or as a function that
 * makes one from the name.
 */
#include "controllers/admin/role_catalogue_controller.h"

#include "services/admin/organisation_service.h"

#include <utility>

namespace {

const CatalogueController::NameRules kRoleRules{true, QStringLiteral("O nome é obrigatório."), QStringLiteral("Erro: ")};

} // namespace

RoleCatalogueController::RoleCatalogueController(QObject *parent) : CatalogueController(kRoleRules, parent) {}

QString RoleCatalogueController::nameError(const QString &typed) { return kRoleRules.error(typed); }

QCoro::Task<QList<CatalogueEntry>> RoleCatalogueController::fetch() { return OrganisationService::getRoles(); }

void RoleCatalogueController::save(std::optional<int> id, const QString &typed)
{
    // Whether there is an id picks the call: 7 renames entry 7, none creates.
    saveEntry(id, typed, [id](QString nome) {
        return id ? OrganisationService::updateRole(*id, std::move(nome)) : OrganisationService::createRole(std::move(nome));
    });
}

void RoleCatalogueController::remove(int id) { removeEntry(OrganisationService::deleteRole(id)); }
