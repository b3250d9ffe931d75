#pragma once

#include "widgets/common/under_construction.h"

// The insurers' portal logins. Pushed as a full page without arguments.
class ConvenioPasswordManagerScreen : public UnderConstructionScreen {
    Q_OBJECT
public:
    explicit ConvenioPasswordManagerScreen(QWidget *parent = nullptr) : UnderConstructionScreen(QStringLiteral("ConvenioPasswordManagerScreen"), parent) {}
};
