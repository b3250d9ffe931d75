#pragma once

#include "controllers/swaps/rh_shift_change_controller.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QWidget>

class LoadStateView;
class RhBadgeProvider;

class UserProfileProvider;

class QVBoxLayout;
class ShiftChangeRequestCard;

// "Aprovação de Trocas de Plantão": the shift-swap requests the backend
// gives HR, each as a request card; on those waiting for HR the person
// approves, or refuses with a written justification. The list, the decisions
// and the badge's recount are RhShiftChangeController's; while a card's
// decision is on its way its two buttons are busy.
//
// The screen tests no permission: it is opened only for HR managers. The
// back arrow takes it off the navigator.
//
//     Navigator::of(this)->push(new RhShiftChangeScreen);
class RhShiftChangeScreen : public QWidget {
    Q_OBJECT
public:
    RhShiftChangeScreen(UserProfileProvider *profiles, RhBadgeProvider *rhBadge, QWidget *parent = nullptr);

    // From this width inside a card the two buttons stand side by side.
    static constexpr int wideActionsWidth = 400;

    RhShiftChangeController *controller() const { return m_controller; }
    bool isLoading() const { return m_controller->isLoading(); }
    // The centred text in place of the list, or empty while cards are shown.
    QString bodyMessage() const;
    QList<ShiftChangeRequestCard *> cards() const;

private:
    void showState();
    void showRequests();
    void showDecisions();
    void confirmApproval(int id);
    void askJustification(int id);

    RhShiftChangeController *m_controller;
    QHash<int, QPointer<QWidget>> m_decisionButtons;   // request id -> its card's buttons

    LoadStateView *m_body;
    QVBoxLayout *m_list;
};
