#pragma once

#include "widgets/common/under_construction.h"

// The user's own shift-swap requests ("Minhas Solicitações de Troca").
// For now a stand-in showing its name and "Em construção"; it takes no
// arguments, like the screen it stands in for.
class ShiftChangeRequestsScreen : public UnderConstructionScreen {
    Q_OBJECT
public:
    explicit ShiftChangeRequestsScreen(QWidget *parent = nullptr);
};
