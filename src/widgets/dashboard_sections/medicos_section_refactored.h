#pragma once

#include "providers/user_profile_provider.h"
#include "widgets/common/under_construction.h"
#include "widgets/dashboard_sections/dashboard_section.h"

#include <QPointer>

class ReferenceData;

// The doctor directory ("Corpo Clínico"), built with the signed-in state and
// the dashboard's units for the add-doctor form. It reloads by being built
// anew (after a new doctor and when the schedule editor closes).
class MedicosSectionRefactored : public UnderConstructionPanel, public DashboardSection {
    Q_OBJECT
public:
    explicit MedicosSectionRefactored(UserProfileProvider *userProfileProvider, ReferenceData *references = nullptr,
                                      QWidget *parent = nullptr);

    UserProfileProvider *userProfileProvider() const { return m_userProfileProvider; }

    QList<SectionAction> addActions() override;

private:
    QCoro::Task<> showAddMedicoDialog();
    QCoro::Task<> showEscalaAdminScreen();

    QPointer<UserProfileProvider> m_userProfileProvider;
    QPointer<ReferenceData> m_references;
};
