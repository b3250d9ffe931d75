#pragma once

#include "widgets/common/under_construction.h"

// The duty schedule editor, opened from the add menu's "Gerenciar Escala".
class EscalaMedicaAdminScreen : public UnderConstructionScreen {
    Q_OBJECT
public:
    explicit EscalaMedicaAdminScreen(QWidget *parent = nullptr)
        : UnderConstructionScreen(QStringLiteral("EscalaMedicaAdminScreen"), parent)
    {
    }
};
