#pragma once

#include "controllers/swaps/shift_change_list_controller.h"

class RhBadgeProvider;

// HR's approval of shift-swap requests ("Aprovação de Trocas de Plantão"):
// the requests the backend gives HR; on those waiting for HR a decision is
// approving, or refusing with a justification. A decision carries who
// decided and is sent only with a signed-in profile; while one is on its way
// for a request, another for that request is ignored. After an accepted
// decision the list loads again and the HR badge counts again.
//
//     auto *approvals = new RhShiftChangeController(profiles, badge, this);
//     connect(approvals, &ShiftChangeListController::stateChanged, this, &Screen::showState);
//     approvals->load();
class RhShiftChangeController : public ShiftChangeListController {
    Q_OBJECT
public:
    RhShiftChangeController(UserProfileProvider *profiles, RhBadgeProvider *badge, QObject *parent = nullptr);

    // HR decides only on requests waiting for HR.
    static bool offersDecision(const ShiftChangeRequest &request);

    void load() override;
    void approve(int id);
    // The justification goes as typed, spaces included; the screen does not
    // let a blank one through.
    void refuse(int id, const QString &justification);

protected:
    void decisionAccepted() override;

private:
    void decide(int id, const QString &status, std::optional<QString> justification, const QString &successText);

    QPointer<RhBadgeProvider> m_badge;
};
