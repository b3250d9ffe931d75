/*
 * Offers the home tab's two add actions, both gated by the right to post notices, and refreshes
 * its alerts. The alert form goes through reloadOnAccept, while the event form is awaited in a
 * coroutine of its own that only confirms.
 */
#include "widgets/dashboard_sections/inicial_section.h"

#include "app/my_app.h"
#include "providers/avisos_provider.h"
#include "widgets/dashboard_sections/inicial_section/add_aviso_dialog.h"
#include "widgets/dashboard_sections/inicial_section/add_edit_event_dialog.h"

#include <QDateTime>

using IconFont::Style;

InitialSection::InitialSection(QWidget *parent)
    : UnderConstructionPanel(QStringLiteral("InitialSection"), parent), DashboardSection(this)
{
}

QList<SectionAction> InitialSection::addActions()
{
    return {
        {{Style::MaterialOutlined, 0xE003}, QStringLiteral("Adicionar Aviso"), SectionAction::Gate::canPostNotice,
         [this] {
             reloadOnAccept(new AddAvisoDialog(dialogParent()), QStringLiteral("Aviso adicionado com sucesso!"));
         }},
        {{Style::MaterialOutlined, 0xE878}, QStringLiteral("Adicionar Evento"), SectionAction::Gate::canPostNotice,
         [this] { showAddEventDialog(); }},
    };
}

// Does nothing when there is no application instance or it has no alerts provider.
void InitialSection::reload()
{
    if (auto *avisos = MyApp::instance() ? MyApp::instance()->provider<AvisosProvider>() : nullptr)
        avisos->fetchAvisos();
}

// Opens the form for a new event, dated at the current moment.
QCoro::Task<> InitialSection::showAddEventDialog()
{
    auto *dialog = new AddEditEventDialog(std::nullopt, QDateTime::currentDateTime(), dialogParent());
    const std::optional<int> result = co_await runDialog(dialog);
    // An empty result never equals Accepted, so a dialog that ended without one is treated like a
    // cancelled one.
    if (result != QDialog::Accepted)
        co_return;
    // The dialog has already reloaded the calendar.
    confirm(QStringLiteral("Evento adicionado com sucesso!"));
}
