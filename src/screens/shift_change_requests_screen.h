#pragma once

#include "models/shift_change_request_model.h"
#include "services/shift_change_service.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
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
// The list loads once after the screen is first shown and again after each
// accepted decision. The back arrow takes the screen off the navigator.
//
//     Navigator::of(this)->push(new ShiftChangeRequestsScreen);
class ShiftChangeRequestsScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { PendingTab = 0, ApprovedTab = 1, DeniedTab = 2 };

    explicit ShiftChangeRequestsScreen(QWidget *parent = nullptr);

    // The tab a status belongs in: "approved" and "denied" have their own,
    // every other status (the two waiting states, "unknown", anything
    // unexpected) is pending.
    static Tab tabOf(const QString &status);
    // Accepting and refusing are offered only to the colleague the request
    // names, while it waits for that colleague, and never to its requester.
    static bool offersColleagueDecision(const ShiftChangeRequest &request, int userId);
    // The receipt is offered to the requester of an approved request.
    static bool offersReceipt(const ShiftChangeRequest &request, int userId);

    bool isLoading() const { return m_loading; }
    QTabBar *tabBar() const { return m_tabBar; }
    // The centred text in place of the tabs ("Erro ao carregar ...", the
    // empty list), or empty while the tabs are shown.
    QString bodyMessage() const;
    // The cards of one tab, top to bottom.
    QList<ShiftChangeRequestCard *> cards(Tab tab) const;
    // The centred text of a tab without requests, or empty.
    QString tabMessage(Tab tab) const;

private:
    QCoro::Task<> load();
    QCoro::Task<> changeStatus(int id, QString status, QString successText);
    QCoro::Task<> fetchReceipt(int id);
    void showRequests(const QList<ShiftChangeRequest> &requests, int userId);
    void showMessage(const QString &text);
    QWidget *actionsFor(const ShiftChangeRequest &request, int userId);
    void confirmDecision(int id, bool accept);

    ShiftChangeService m_service;
    int m_generation = 0;
    bool m_loading = true;

    QTabBar *m_tabBar;
    QStackedWidget *m_body;
    QLabel *m_message;
    QStackedWidget *m_tabs;
    QList<QVBoxLayout *> m_tabLayouts;
};
