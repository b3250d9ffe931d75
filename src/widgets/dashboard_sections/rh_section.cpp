/*
 * Offers the HR section's three add actions: a notice, a poll and a score. Each opens its own
 * dialog with the dashboard as the setting, and a success leads to a reload through the shared
 * DashboardSection helpers.
 */
#include "widgets/dashboard_sections/rh_section.h"

#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/add_notice_dialog.h"
#include "widgets/dashboard_sections/rh_section/add_poll_dialog.h"
#include "widgets/dashboard_sections/rh_section/add_score_dialog.h"

#include <QPointer>

#include <memory>

using IconFont::Style;

RhSection::RhSection(UserProfileProvider *profiles, QWidget *parent)
    : UnderConstructionPanel(QStringLiteral("RhSection"), parent), DashboardSection(this), m_profiles(profiles)
{
}

QList<SectionAction> RhSection::addActions()
{
    return {
        {Glyphs::campaign, QStringLiteral("Adicionar Comunicado"), SectionAction::Gate::canPostNotice,
         [this] { showAddRhNoticeDialog(); }},
        {Glyphs::insertChartOutlined, QStringLiteral("Criar Enquete"), SectionAction::Gate::canPostNotice,
         [this] {
             reloadOnAccept(new AddPollDialog(dialogParent()), QStringLiteral("Enquete criada com sucesso!"));
         }},
        {Glyphs::star, QStringLiteral("Atribuir Pontuação"), SectionAction::Gate::canPostNotice,
         [this] { showAddScoreDialog(); }},
    };
}

QCoro::Task<> RhSection::showAddRhNoticeDialog()
{
    auto *dialog = new AddNoticeDialog(m_profiles, std::nullopt, QStringLiteral("RH"), dialogParent());
    QPointer<AddNoticeDialog> saved(dialog);
    const std::optional<int> closed = co_await runDialog(dialog);
    // What counts is the notice the dialog saved, not its result code. Without a result, or with
    // the dialog already deleted, nothing is reloaded.
    if (!closed || !saved || !saved->savedNotice())
        co_return;
    reloadAndConfirm(QStringLiteral("Comunicado de RH publicado com sucesso!"));
}

// The success callback is needed before the dialog it should close exists. It therefore shares a
// handle that is filled in after construction; as a QPointer it turns null with the dialog, and a
// late call then does nothing.
void RhSection::showAddScoreDialog()
{
    // The score dialog confirms by itself; its success closes it with true.
    auto handle = std::make_shared<QPointer<QDialog>>();
    // Without a host the user id passed on is 0.
    DashboardSectionHost *dashboard = host();
    auto *dialog = new AddScoreDialog(dashboard ? dashboard->hostUserId() : 0, [handle] {
        if (*handle)
            (*handle)->accept();
    }, dialogParent());
    *handle = dialog;
    // No confirmation here: the score dialog shows its own.
    reloadOnAccept(dialog, QString(), true);
}
