#pragma once

#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/dashboard_section.h"

// The news board ("Atualizações"). It reloads by being built anew (after a
// new notice from its add menu).
class UpdatesSection : public UnderConstructionPanel, public DashboardSection {
    Q_OBJECT
public:
    explicit UpdatesSection(QWidget *parent = nullptr);

    QList<SectionAction> addActions() override;

private:
    QCoro::Task<> showAddNoticeDialog();
};
