#pragma once

#include "widgets/common/under_construction.h"

// The settings screen, opened from the header's "Configurações".
class SettingsPage : public UnderConstructionScreen {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget *parent = nullptr) : UnderConstructionScreen(QStringLiteral("SettingsPage"), parent) {}
};
