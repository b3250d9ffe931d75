/*
 * Runs the unit list on a ReferenceData loader of its own and passes its unitsSettled on as
 * changed(); a saved unit and an accepted deletion both go through reload().
 */
#include "controllers/unidades_admin_controller.h"

#include "controllers/load.h"
#include "services/api_service.h"
#include "utils/api_constants.h"

UnidadesAdminController::UnidadesAdminController(QObject *parent)
    : QObject(parent), m_units(new ReferenceData(this))
{
    connect(m_units, &ReferenceData::unitsSettled, this, &UnidadesAdminController::changed);
}

void UnidadesAdminController::reload()
{
    m_units->reloadUnits();
    // Announces the start of the load; the signal comes again through unitsSettled when it ends.
    Q_EMIT changed();
}

void UnidadesAdminController::unitSaved(bool wasNew)
{
    reload();
    Q_EMIT feedback({QStringLiteral("Unidade ") +
                         (wasNew ? QStringLiteral("adicionada") : QStringLiteral("atualizada")) +
                         QStringLiteral(" com sucesso!"),
                     Feedback::Success});
}

void UnidadesAdminController::remove(int id) { runRemove(id); }

QCoro::Task<> UnidadesAdminController::runRemove(int id)
{
    const ApiService service(ApiConstants::baseUrl());
    auto deleting = Load::run(this, service.deleteUnidade(id));
    const auto outcome = co_await std::move(deleting);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        Q_EMIT feedback({QStringLiteral("Erro ao excluir: ") + outcome->error, Feedback::Error});
        co_return;
    }
    // The list is fetched again instead of removing the unit locally, so it shows what the backend
    // holds.
    reload();
    Q_EMIT feedback({QStringLiteral("Unidade excluída com sucesso!"), Feedback::Success});
}
