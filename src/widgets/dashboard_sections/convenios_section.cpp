#include "widgets/dashboard_sections/convenios_section.h"

#include "platform/glyphs.h"
#include "widgets/dashboard_sections/convenios_section/add_edit_convenio_dialog.h"

using IconFont::Style;

ConveniosSection::ConveniosSection(QWidget *parent)
    : UnderConstructionPanel(QStringLiteral("ConveniosSection"), parent), DashboardSection(this)
{
}

QList<SectionAction> ConveniosSection::addActions()
{
    return {
        {Glyphs::domain, QStringLiteral("Adicionar Convênio"), SectionAction::Gate::canPostNotice,
         [this] { reloadOnAccept(new AddEditConvenioDialog(std::nullopt, dialogParent())); }},
        {Glyphs::receipt, QStringLiteral("Adicionar Procedimento"),
         SectionAction::Gate::canPostNotice, [this] { showAddProcedimentoDialog(); }},
    };
}

void ConveniosSection::reload() { refreshData(); }

void ConveniosSection::refreshData() { ++m_loadCount; }

void ConveniosSection::showAddProcedimentoDialog()
{
    auto *dialog = new UnderConstructionDialog(QStringLiteral("TabelaPrecosDesconto"), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
