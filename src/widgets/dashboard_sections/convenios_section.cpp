/*
 * Lays out a placeholder for the plan catalogue above the discount price table and supplies the
 * two entries of the section's add menu. The plan entry opens its dialog through reloadOnAccept(),
 * while the procedure entry is passed on to the table.
 */
#include "widgets/dashboard_sections/convenios_section.h"

#include "platform/glyphs.h"
#include "providers/user_profile_provider.h"
#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/convenios_section/add_edit_convenio_dialog.h"
#include "widgets/dashboard_sections/convenios_section/tabela_precos_desconto.h"

#include <QVBoxLayout>

ConveniosSection::ConveniosSection(UserProfileProvider *profiles, QWidget *parent)
    : QWidget(parent), DashboardSection(this), m_profiles(profiles)
{
    setObjectName(QStringLiteral("ConveniosSection"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(48);
    column->addWidget(new UnderConstructionPanel(QStringLiteral("ConveniosSection")));
    // Made without a parent; addWidget() gives it the section as parent, because the column is
    // already installed there.
    m_table = new TabelaPrecosDesconto(profiles);
    column->addWidget(m_table);
    column->addStretch(1);
}

QList<SectionAction> ConveniosSection::addActions()
{
    // Both callbacks capture this, so the returned actions must not be run after the section is
    // gone.
    return {
        {Glyphs::domain, QStringLiteral("Adicionar Convênio"), SectionAction::Gate::canPostNotice,
         [this] { reloadOnAccept(new AddEditConvenioDialog(std::nullopt, dialogParent())); }},
        {Glyphs::receipt, QStringLiteral("Adicionar Procedimento"),
         SectionAction::Gate::canPostNotice, [this] { showAddProcedimentoDialog(); }},
    };
}

void ConveniosSection::reload() { refreshData(); }

TabelaPrecosDesconto *ConveniosSection::priceTable() const { return m_table.data(); }

void ConveniosSection::refreshData() { ++m_loadCount; }

void ConveniosSection::showAddProcedimentoDialog()
{
    // The QPointer reads null once the table has been deleted, and the request is then dropped.
    if (m_table)
        m_table->showAddEditDialog();
}
