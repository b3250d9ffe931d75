#pragma once

#include "widgets/common/under_construction.h"

// The HR page ("RH"). The dashboard reloads it by building a new one.
class RhSection : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit RhSection(QWidget *parent = nullptr) : UnderConstructionPanel(QStringLiteral("RhSection"), parent) {}
};
