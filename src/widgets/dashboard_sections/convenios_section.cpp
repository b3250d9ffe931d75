#include "widgets/dashboard_sections/convenios_section.h"

ConveniosSection::ConveniosSection(QWidget *parent) : UnderConstructionPanel(QStringLiteral("ConveniosSection"), parent)
{
}

void ConveniosSection::refreshData() { ++m_loadCount; }

void ConveniosSection::showAddProcedimentoDialog()
{
    auto *dialog = new UnderConstructionDialog(QStringLiteral("TabelaPrecosDesconto"), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
