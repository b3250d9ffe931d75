#pragma once

#include "widgets/common/under_construction.h"

// The information tab ("Informações"), built by the dashboard without inputs.
class InfoSection : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit InfoSection(QWidget *parent = nullptr) : UnderConstructionPanel(QStringLiteral("InfoSection"), parent) {}
};
