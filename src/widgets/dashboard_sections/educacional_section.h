#pragma once

#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/dashboard_section.h"

// The education tab ("Varena Educacional"), built by the dashboard without inputs.
class EducacionalSection : public UnderConstructionPanel, public DashboardSection {
    Q_OBJECT
public:
    explicit EducacionalSection(QWidget *parent = nullptr) : UnderConstructionPanel(QStringLiteral("EducacionalSection"), parent), DashboardSection(this) {}
};
