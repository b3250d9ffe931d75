#pragma once

#include "widgets/common/under_construction.h"

// The insurance-plan tab ("Convênios"). The dashboard keeps a handle (a
// QPointer) to it to call its two public operations.
class ConveniosSection : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit ConveniosSection(QWidget *parent = nullptr);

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

// The section's public state, as the dashboard's handle reaches it.
using ConveniosSectionState = ConveniosSection;
