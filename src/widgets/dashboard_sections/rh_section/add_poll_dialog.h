#pragma once

#include "widgets/common/under_construction.h"

// The poll form, opened by the dashboard for a new poll. Closes with a
// positive result once saved.
class AddPollDialog : public UnderConstructionDialog {
    Q_OBJECT
public:
    explicit AddPollDialog(QWidget *parent = nullptr) : UnderConstructionDialog(QStringLiteral("AddPollDialog"), parent) {}
};
