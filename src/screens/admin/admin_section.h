#pragma once

#include "widgets/common/under_construction.h"

// The administration panel "Painel Administrativo": the dashboard's section
// for the roles admin and master, reached through the header's "Admin".
class AdminSection : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit AdminSection(QWidget *parent = nullptr) : UnderConstructionPanel(QStringLiteral("AdminSection"), parent) {}
};
