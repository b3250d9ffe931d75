#pragma once

#include "widgets/common/under_construction.h"

// The news board ("Atualizações"). The dashboard reloads it by building a new one.
class UpdatesSection : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit UpdatesSection(QWidget *parent = nullptr) : UnderConstructionPanel(QStringLiteral("UpdatesSection"), parent) {}
};
