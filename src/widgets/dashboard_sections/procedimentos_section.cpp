#include "widgets/dashboard_sections/procedimentos_section.h"
#include "platform/glyphs.h"

ProcedimentosSection::ProcedimentosSection(QWidget *parent)
    : UnderConstructionPanel(QStringLiteral("ProcedimentosSection"), parent), DashboardSection(this)
{
}

QList<SectionAction> ProcedimentosSection::addActions()
{
    return {{Glyphs::noteAdd, QStringLiteral("Adicionar Procedimento"),
             SectionAction::Gate::canPostNotice, [this] { showAddEditDialog(); }}};
}

void ProcedimentosSection::showAddEditDialog(const Procedimento *procedimento)
{
    Q_UNUSED(procedimento);
    auto *dialog = new UnderConstructionDialog(QStringLiteral("AddEditProcedimentoDialog"), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}
