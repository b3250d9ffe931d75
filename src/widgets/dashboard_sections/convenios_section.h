#pragma once

#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/dashboard_section.h"

// The insurance-plan tab ("Convênios"). Its add menu offers a new plan (the
// section then reloads through refreshData) and a new discounted procedure
// in its price table.
class ConveniosSection : public UnderConstructionPanel, public DashboardSection {
    Q_OBJECT
public:
    explicit ConveniosSection(QWidget *parent = nullptr);

    QList<SectionAction> addActions() override;
    // refreshData().
    void reload() override;

    // Starts a new load of the plans in place of the pending one.
    void refreshData();
    // Makes the embedded price table open its dialog for a new discounted
    // procedure; the table reloads and confirms by itself.
    void showAddProcedimentoDialog();

    // How many loads were started (the first one when the section was built).
    int loadCount() const { return m_loadCount; }

private:
    int m_loadCount = 1;
};

// The section's public state, as other parts of the application reach it.
using ConveniosSectionState = ConveniosSection;
