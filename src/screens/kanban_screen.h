#pragma once

#include "widgets/common/under_construction.h"

// The task board. Pushed as a full page without arguments.
class KanbanScreen : public UnderConstructionScreen {
    Q_OBJECT
public:
    explicit KanbanScreen(QWidget *parent = nullptr) : UnderConstructionScreen(QStringLiteral("KanbanScreen"), parent) {}
};
