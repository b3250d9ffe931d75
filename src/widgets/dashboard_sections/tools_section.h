#pragma once

#include "widgets/common/route_names.h"
#include "widgets/common/navigator.h"
#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/dashboard_section.h"

#include <QBoxLayout>
#include <QPushButton>

// The tools grid ("Ferramentas"), built by the dashboard without inputs.
class ToolsSection : public UnderConstructionPanel, public DashboardSection {
    Q_OBJECT
public:
    explicit ToolsSection(QWidget *parent = nullptr) : UnderConstructionPanel(QStringLiteral("ToolsSection"), parent), DashboardSection(this)
    {
        // Until the grid is built: the tools that are ready.
        auto *checklist = new QPushButton(QStringLiteral("Confirmação de Agenda"));
        checklist->setObjectName(QStringLiteral("openScheduleConfirmation"));
        checklist->setCursor(Qt::PointingHandCursor);
        if (auto *column = qobject_cast<QBoxLayout *>(layout()))
            column->insertWidget(0, checklist, 0, Qt::AlignHCenter);
        connect(checklist, &QPushButton::clicked, this, [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushNamed(Routes::scheduleConfirmation);
        });
        auto *turnList = new QPushButton(QStringLiteral("Lista da Vez"));
        turnList->setObjectName(QStringLiteral("openListaDaVez"));
        turnList->setCursor(Qt::PointingHandCursor);
        if (auto *column = qobject_cast<QBoxLayout *>(layout()))
            column->insertWidget(1, turnList, 0, Qt::AlignHCenter);
        connect(turnList, &QPushButton::clicked, this, [this] {
            if (Navigator *navigator = Navigator::of(this))
                navigator->pushNamed(Routes::listaDaVez);
        });
    }
};
