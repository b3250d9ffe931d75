#pragma once

#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/dashboard_section.h"

// The home tab ("Inicial"), built by the dashboard without inputs. Its add
// menu offers a new alert and a new event; its alerts reload through
// AvisosProvider.
class InitialSection : public UnderConstructionPanel, public DashboardSection {
    Q_OBJECT
public:
    explicit InitialSection(QWidget *parent = nullptr);

    QList<SectionAction> addActions() override;
    void reload() override;

private:
    QCoro::Task<> showAddEventDialog();
};
