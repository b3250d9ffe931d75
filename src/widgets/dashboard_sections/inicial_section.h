#pragma once

#include "widgets/common/under_construction.h"

// The home tab ("Inicial"), built by the dashboard without inputs.
class InitialSection : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit InitialSection(QWidget *parent = nullptr) : UnderConstructionPanel(QStringLiteral("InitialSection"), parent) {}
};
