#include "widgets/dashboard_sections/convenios_section.h"

#include "widgets/dashboard_sections/convenios_section/add_edit_convenio_dialog.h"

using IconFont::Style;

ConveniosSection::ConveniosSection(QWidget *parent)
    : UnderConstructionPanel(QStringLiteral("ConveniosSection"), parent), DashboardSection(this)
{
}

QList<SectionAction> ConveniosSection::addActions()
{
    return {
        {{Style::MaterialOutlined, 0xE7EE}, QStringLiteral("Adicionar Convênio"), SectionAction::Gate::canPostNotice,
         [this] { reloadOnAccept(new AddEditConvenioDialog(std::nullopt, dialogParent())); }},
        {{Style::MaterialOutlined, 0xE8B0}, QStringLiteral("Adicionar Procedimento"),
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
