#pragma once

#include "widgets/dashboard_sections/dashboard_section.h"

#include <QPointer>
#include <QWidget>

class TabelaPrecosDesconto;
class UserProfileProvider;

// The insurance-plan tab ("Convênios"). Its add menu offers a new plan (the
// section then reloads through refreshData) and a new discounted procedure
// in its price table. Until the plan catalogue stands here, the tab shows
// the price table under a stand-in for the catalogue.
class ConveniosSection : public QWidget, public DashboardSection {
    Q_OBJECT
public:
    explicit ConveniosSection(UserProfileProvider *profiles, QWidget *parent = nullptr);

    QList<SectionAction> addActions() override;
    // refreshData().
    void reload() override;

    // Starts a new load of the plans in place of the pending one.
    void refreshData();
    // Makes the embedded price table open its dialog for a new discounted
    // procedure; the table reloads and confirms by itself.
    void showAddProcedimentoDialog();

    // How many loads were started (the first one when the section was built).
    int loadCount() const { return m_loadCount; }
    // The price table, while it is shown.
    TabelaPrecosDesconto *priceTable() const;

private:
    QPointer<UserProfileProvider> m_profiles;
    QPointer<TabelaPrecosDesconto> m_table;
    int m_loadCount = 1;
};

// The section's public state, as other parts of the application reach it.
using ConveniosSectionState = ConveniosSection;
