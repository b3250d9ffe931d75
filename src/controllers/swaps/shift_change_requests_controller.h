#pragma once

#include "controllers/swaps/shift_change_list_controller.h"

#include <QByteArray>

// The signed-in user's own shift-swap requests ("Minhas Solicitações de
// Troca"): those they filed and those that name them as the colleague, split
// into "Pendentes", "Aprovadas" and "Recusadas". The colleague accepts or
// refuses a request waiting for them; the requester of an approved request
// fetches its receipt.
//
//     auto *requests = new ShiftChangeRequestsController(profiles, this);
//     connect(requests, &ShiftChangeListController::stateChanged, this, &Screen::showState);
//     connect(requests, &ShiftChangeRequestsController::receiptReady, this, &Screen::present);
//     requests->load();
class ShiftChangeRequestsController : public ShiftChangeListController {
    Q_OBJECT
public:
    enum Tab { PendingTab = 0, ApprovedTab = 1, DeniedTab = 2 };

    explicit ShiftChangeRequestsController(UserProfileProvider *profiles, QObject *parent = nullptr);

    // The tab a status belongs in: "approved" and "denied" have their own,
    // every other status (the two waiting states, "unknown", anything
    // unexpected) is pending.
    static Tab tabOf(const QString &status);
    // Accepting and refusing are offered only to the colleague the request
    // names, while it waits for that colleague, and never to its requester.
    static bool offersColleagueDecision(const ShiftChangeRequest &request, int userId);
    // The receipt is offered to the requester of an approved request.
    static bool offersReceipt(const ShiftChangeRequest &request, int userId);
    // "Sua Solicitação" for the user's own request, else "Solicitação de
    // <requester>".
    static QString cardTitle(const ShiftChangeRequest &request, int userId);

    // The requests of one tab, in the order received.
    QList<ShiftChangeRequest> requestsIn(Tab tab) const;
    // Whom the cards are for: the signed-in user when the list arrived.
    int viewerId() const { return m_viewerId; }

    // Loads the list for the signed-in user; without a profile the load fails
    // with "Perfil do usuário não encontrado.".
    void load() override;
    // The colleague's answer: accepting sends "pending_hr_approval",
    // refusing "denied", the status only.
    void decide(int id, bool accept);
    // Fetches the receipt; a PDF comes out of receiptReady, anything else
    // is reported as "Erro ao gerar comprovante: <erro>".
    void fetchReceipt(int id);

Q_SIGNALS:
    void receiptReady(int id, const QByteArray &pdf);

protected:
    void requestsLoaded() override;

private:
    QCoro::Task<> runFetchReceipt(int id);

    int m_loadUserId = 0;
    int m_viewerId = 0;
};
