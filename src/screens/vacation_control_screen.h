#pragma once

#include "widgets/common/under_construction.h"

// The vacation control screen ("Controle de Férias"). Pushed as a full page without arguments.
class VacationControlScreen : public UnderConstructionScreen {
    Q_OBJECT
public:
    explicit VacationControlScreen(QWidget *parent = nullptr) : UnderConstructionScreen(QStringLiteral("VacationControlScreen"), parent) {}
};
