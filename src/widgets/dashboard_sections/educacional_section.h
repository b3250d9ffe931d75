#pragma once

#include "widgets/common/under_construction.h"

// The education tab ("Varena Educacional"), built by the dashboard without inputs.
class EducacionalSection : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit EducacionalSection(QWidget *parent = nullptr) : UnderConstructionPanel(QStringLiteral("EducacionalSection"), parent) {}
};
