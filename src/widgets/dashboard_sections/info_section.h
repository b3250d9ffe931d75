#pragma once

#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/dashboard_section.h"

// The information tab ("Informações"), built by the dashboard without inputs.
class InfoSection : public UnderConstructionPanel, public DashboardSection {
    Q_OBJECT
public:
    explicit InfoSection(QWidget *parent = nullptr) : UnderConstructionPanel(QStringLiteral("InfoSection"), parent), DashboardSection(this) {}
};
