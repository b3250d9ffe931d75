#pragma once

#include "widgets/common/under_construction.h"

// The headset rotation timer ("Controle de Fone de Ouvido"). Pushed as a full page without arguments.
class HeadsetControlScreen : public UnderConstructionScreen {
    Q_OBJECT
public:
    explicit HeadsetControlScreen(QWidget *parent = nullptr) : UnderConstructionScreen(QStringLiteral("HeadsetControlScreen"), parent) {}
};
