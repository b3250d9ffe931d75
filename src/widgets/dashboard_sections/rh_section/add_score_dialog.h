#pragma once

#include "widgets/common/under_construction.h"

#include <functional>

// Gives a score to an employee on behalf of `assigningUserId`. After the
// score was saved it confirms and runs `onSuccess`; it never closes itself.
class AddScoreDialog : public UnderConstructionDialog {
    Q_OBJECT
public:
    AddScoreDialog(int assigningUserId, std::function<void()> onSuccess, QWidget *parent = nullptr)
        : UnderConstructionDialog(QStringLiteral("AddScoreDialog"), parent), m_assigningUserId(assigningUserId),
          m_onSuccess(std::move(onSuccess))
    {
    }

    int assigningUserId() const { return m_assigningUserId; }
    const std::function<void()> &onSuccess() const { return m_onSuccess; }

private:
    int m_assigningUserId;
    std::function<void()> m_onSuccess;
};
