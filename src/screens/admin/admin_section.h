#pragma once

#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/dashboard_section.h"

// The administration panel "Painel Administrativo": the dashboard's section
// for the roles admin and master, reached through the header's "Admin".
class AdminSection : public UnderConstructionPanel, public DashboardSection {
    Q_OBJECT
public:
    explicit AdminSection(QWidget *parent = nullptr) : UnderConstructionPanel(QStringLiteral("AdminSection"), parent), DashboardSection(this) {}
};
