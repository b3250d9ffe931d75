#pragma once

#include "widgets/common/under_construction.h"

// The form "Adicionar Novo Aviso". Closes with a positive result once the
// alert was saved.
class AddAvisoDialog : public UnderConstructionDialog {
    Q_OBJECT
public:
    explicit AddAvisoDialog(QWidget *parent = nullptr) : UnderConstructionDialog(QStringLiteral("AddAvisoDialog"), parent) {}
};
