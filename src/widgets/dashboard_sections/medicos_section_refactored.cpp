/*
 * Offers two actions of a dashboard section whose own body is an under-construction panel: adding
 * a doctor and opening the schedule administration. Both are coroutines that wait for a dialog or
 * a screen to close and then have the section reload. The doctor form needs the units, so that
 * path first waits for a unit load still in progress.
 */
#include "widgets/dashboard_sections/medicos_section_refactored.h"

#include "app/routes.h"
#include "controllers/reference_data.h"
#include "platform/navigator.h"
#include "platform/snack_bar.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/waiting_dialog.h"
#include "widgets/dashboard_sections/medico_section/add_medico_dialog.h"

using IconFont::Style;

MedicosSectionRefactored::MedicosSectionRefactored(UserProfileProvider *userProfileProvider, ReferenceData *references,
                                                   QWidget *parent)
    : UnderConstructionPanel(QStringLiteral("MedicosSectionRefactored"), parent), DashboardSection(this),
      m_userProfileProvider(userProfileProvider), m_references(references)
{
}

QList<SectionAction> MedicosSectionRefactored::addActions()
{
    return {
        {{Style::MaterialOutlined, 0xE7FE}, QStringLiteral("Adicionar Médico"), SectionAction::Gate::canPostNotice,
         [this] { showAddMedicoDialog(); }},
        {{Style::MaterialOutlined, 0xEBCC}, QStringLiteral("Gerenciar Escala"), SectionAction::Gate::canPostNotice,
         [this] { showEscalaAdminScreen(); }},
    };
}

QCoro::Task<> MedicosSectionRefactored::showAddMedicoDialog()
{
    // Held weakly because the reference data can be destroyed while the waiting dialog is open; it
    // is tested again after the await.
    QPointer<ReferenceData> units = m_references;
    if (units && units->unitsState() == ReferenceData::State::Loading) {
        auto *waiting = new WaitingDialog(QStringLiteral("unidadesWaitingDialog"), dialogParent());
        // Settling accepts the dialog whether the units arrived or failed, so any other result
        // means the user closed it and no form should follow.
        connect(units, &ReferenceData::unitsSettled, waiting, &QDialog::accept);
        const std::optional<int> result = co_await runDialog(waiting);
        if (result != QDialog::Accepted)
            co_return;
    }
    // Having settled does not mean having loaded, so state and content are checked here for the
    // waiting and the direct path alike.
    if (!units || units->unitsState() != ReferenceData::State::Loaded || units->units().isEmpty()) {
        SnackBar::show(dialogParent(), QStringLiteral("Erro ao carregar unidades para o formulário."));
        co_return;
    }
    auto *form = new AddMedicoDialog(std::nullopt, units->units(), dialogParent());
    co_await reloadOnAccept(form, QStringLiteral("Médico adicionado com sucesso!"));
}

QCoro::Task<> MedicosSectionRefactored::showEscalaAdminScreen()
{
    // The section and its dashboard are watched separately, since either can be gone once the
    // pushed screen returns.
    QPointer<QWidget> self(this);
    QPointer<QWidget> dashboard(dialogParent());
    Navigator *navigator = Navigator::of(this);
    if (!navigator)
        co_return;
    // However it is closed, the directory's schedule view loads again.
    co_await navigator->pushNamedForResult(Routes::escalaAdmin);
    if (!self || !Navigator::isMounted(dashboard))
        co_return;
    reloadAndConfirm();
}
