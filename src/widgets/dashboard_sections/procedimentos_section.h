#pragma once

#include "widgets/common/under_construction.h"

struct Procedimento;

// The general procedures tab ("Procedimentos"). The dashboard keeps a
// handle (a QPointer) to it to call its public operation.
class ProcedimentosSection : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit ProcedimentosSection(QWidget *parent = nullptr);

    // Opens the procedure editor for `procedimento` (none: a new one); the
    // section reloads and confirms by itself when it saved.
    void showAddEditDialog(const Procedimento *procedimento = nullptr);
};

// The section's public state, as the dashboard's handle reaches it.
using ProcedimentosSectionState = ProcedimentosSection;
