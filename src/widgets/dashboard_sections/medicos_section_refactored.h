#pragma once

#include "providers/user_profile_provider.h"
#include "widgets/common/under_construction.h"

#include <QPointer>

// The doctor directory ("Corpo Clínico"), built with the signed-in state.
// The dashboard reloads it by building a new one (after a new doctor and
// when the schedule editor closes).
class MedicosSectionRefactored : public UnderConstructionPanel {
    Q_OBJECT
public:
    explicit MedicosSectionRefactored(UserProfileProvider *userProfileProvider, QWidget *parent = nullptr)
        : UnderConstructionPanel(QStringLiteral("MedicosSectionRefactored"), parent),
          m_userProfileProvider(userProfileProvider)
    {
    }

    UserProfileProvider *userProfileProvider() const { return m_userProfileProvider; }

private:
    QPointer<UserProfileProvider> m_userProfileProvider;
};
