#pragma once

#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/dashboard_section.h"

struct Procedimento;

// The general procedures tab ("Procedimentos"). Its add menu opens its own
// procedure editor.
class ProcedimentosSection : public UnderConstructionPanel, public DashboardSection {
    Q_OBJECT
public:
    explicit ProcedimentosSection(QWidget *parent = nullptr);

    QList<SectionAction> addActions() override;

    // Opens the procedure editor for `procedimento` (none: a new one); the
    // section reloads and confirms by itself when it saved.
    void showAddEditDialog(const Procedimento *procedimento = nullptr);
};

// The section's public state, as other parts of the application reach it.
using ProcedimentosSectionState = ProcedimentosSection;
