#pragma once

#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/dashboard_section.h"

#include <QPointer>

class UserProfileProvider;

// The HR page ("RH"). It reloads by being built anew (after a new HR notice,
// poll or score from its add menu).
class RhSection : public UnderConstructionPanel, public DashboardSection {
    Q_OBJECT
public:
    explicit RhSection(UserProfileProvider *profiles, QWidget *parent = nullptr);

    QList<SectionAction> addActions() override;

private:
    QCoro::Task<> showAddRhNoticeDialog();
    void showAddScoreDialog();

    QPointer<UserProfileProvider> m_profiles;
};
