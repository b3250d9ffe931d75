#include "widgets/dashboard_sections/procedimentos_section.h"

ProcedimentosSection::ProcedimentosSection(QWidget *parent)
    : UnderConstructionPanel(QStringLiteral("ProcedimentosSection"), parent)
{
}

void ProcedimentosSection::showAddEditDialog(const Procedimento *procedimento)
{
    Q_UNUSED(procedimento);
    auto *dialog = new UnderConstructionDialog(QStringLiteral("AddEditProcedimentoDialog"), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
