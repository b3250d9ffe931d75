#pragma once

#include "widgets/common/under_construction.h"

// The tools grid ("Ferramentas"), built by the dashboard without inputs.
class ToolsSection : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit ToolsSection(QWidget *parent = nullptr) : UnderConstructionPanel(QStringLiteral("ToolsSection"), parent) {}
};
