#pragma once

#include "widgets/common/under_construction.h"

// The HR approval of shift-swap requests ("Aprovação de Trocas de Plantão").
// For now a stand-in showing its name and "Em construção"; it takes no
// arguments, like the screen it stands in for.
class RhShiftChangeScreen : public UnderConstructionScreen {
    Q_OBJECT
public:
    explicit RhShiftChangeScreen(QWidget *parent = nullptr);
};
