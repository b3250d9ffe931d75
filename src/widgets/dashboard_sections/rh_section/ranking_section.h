#pragma once

#include "widgets/common/under_construction.h"

// The staff ranking, the HR page's fourth tile.
class RankingSection : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit RankingSection(QWidget *parent = nullptr) : UnderConstructionPanel(QStringLiteral("RankingSection"), parent)
    {
    }
};
