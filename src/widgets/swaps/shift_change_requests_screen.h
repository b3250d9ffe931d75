#pragma once

#include "controllers/swaps/shift_change_requests_controller.h"

#include <QList>
#include <QWidget>

class LoadStateView;
class UserProfileProvider;

class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class ShiftChangeRequestCard;

// "Minhas Solicitações de Troca": the shift-swap requests the signed-in user
// filed or is asked to take, in the tabs "Pendentes", "Aprovadas" and
// "Recusadas". On a request waiting for the colleague it names, that
// colleague accepts or refuses; on their own approved requests the requester
// fetches the receipt, which goes to the print and save dialog.
//
// The list, its loads, the decisions and the receipt's fetch are
// ShiftChangeRequestsController's: it loads once after the screen is first
// shown and again after each accepted decision. The back arrow takes the
// screen off the navigator.
//
//     Navigator::of(this)->push(new ShiftChangeRequestsScreen);
class ShiftChangeRequestsScreen : public QWidget {
    Q_OBJECT
public:
    using Tab = ShiftChangeRequestsController::Tab;

    explicit ShiftChangeRequestsScreen(UserProfileProvider *profiles, QWidget *parent = nullptr);

    ShiftChangeRequestsController *controller() const { return m_controller; }
    bool isLoading() const { return m_controller->isLoading(); }
    QTabBar *tabBar() const { return m_tabBar; }
    // The centred text in place of the tabs ("Erro ao carregar ...", the
    // empty list), or empty while the tabs are shown.
    QString bodyMessage() const;
    // The cards of one tab, top to bottom.
    QList<ShiftChangeRequestCard *> cards(Tab tab) const;
    // The centred text of a tab without requests, or empty.
    QString tabMessage(Tab tab) const;

private:
    void showState();
    void showRequests();
    void presentReceipt(int id, const QByteArray &pdf);
    QWidget *actionsFor(const ShiftChangeRequest &request, int userId);
    void confirmDecision(int id, bool accept);

    ShiftChangeRequestsController *m_controller;

    QTabBar *m_tabBar;
    LoadStateView *m_body;
    QStackedWidget *m_tabs;
    QList<QVBoxLayout *> m_tabLayouts;
};
