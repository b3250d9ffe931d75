/*
 * Shows one user's requests and lets them answer or fetch a receipt. load() takes the user id from
 * the profile, and requestsLoaded() settles whom the cards are for when the list arrives. The
 * static functions judge a single request by its status or against a user id. decide() hands its
 * Decision to the base class, while the receipt has a coroutine of its own that leaves the list
 * alone.
 */
#include "controllers/swaps/shift_change_requests_controller.h"

ShiftChangeRequestsController::ShiftChangeRequestsController(UserProfileProvider *profiles, QObject *parent)
    : ShiftChangeListController(profiles, QStringLiteral("Nenhuma solicitação de troca encontrada."), parent)
{
}

ShiftChangeRequestsController::Tab ShiftChangeRequestsController::tabOf(const QString &status)
{
    // Each status leads to exactly one tab, so no request is lost or shown twice across the three.
    if (status == ShiftChangeStatus::Approved)
        return ApprovedTab;
    if (status == ShiftChangeStatus::Denied)
        return DeniedTab;
    return PendingTab;
}

bool ShiftChangeRequestsController::offersColleagueDecision(const ShiftChangeRequest &request, int userId)
{
    // With requester 7 and colleague 9, user 9 gets the choice and user 7 does not. If both ids
    // were 9, nobody would.
    return request.status == ShiftChangeStatus::PendingSwapUserApproval && request.requesterUserId != userId
        && request.swapUserId == userId;
}

bool ShiftChangeRequestsController::offersReceipt(const ShiftChangeRequest &request, int userId)
{
    return request.status == ShiftChangeStatus::Approved && request.requesterUserId == userId;
}

QString ShiftChangeRequestsController::cardTitle(const ShiftChangeRequest &request, int userId)
{
    return request.requesterUserId == userId ? QStringLiteral("Sua Solicitação")
                                             : QStringLiteral("Solicitação de ") + request.requesterUserName;
}

QList<ShiftChangeRequest> ShiftChangeRequestsController::requestsIn(Tab tab) const
{
    // Filtered anew on each call, so there is no copy per tab to keep in step after a reload.
    QList<ShiftChangeRequest> found;
    for (const ShiftChangeRequest &request : requests()) {
        if (tabOf(request.status) == tab)
            found.append(request);
    }
    return found;
}

void ShiftChangeRequestsController::load()
{
    const std::optional<UserProfile> user = profile();
    if (!user) {
        // Without an id there is no list to ask for. The base class also drops a load still on its
        // way.
        failLoad(QStringLiteral("Perfil do usuário não encontrado."));
        return;
    }
    // Set before fetch(), because requestsLoaded() falls back on it.
    m_loadUserId = user->id;
    fetch(user->id, false);
}

void ShiftChangeRequestsController::requestsLoaded()
{
    const std::optional<UserProfile> now = profile();
    // The profile may change while the load runs. If the load was for user 7 and the profile is
    // now user 9, the viewer is 9; with no profile left it is 7.
    m_viewerId = now ? now->id : m_loadUserId;
}

void ShiftChangeRequestsController::decide(int id, bool accept)
{
    Decision decision;
    decision.id = id;
    if (accept) {
        // Accepting is not the final approval: the request moves on to the status in which HR
        // decides. Approver and justification stay unset in both branches.
        decision.status = ShiftChangeStatus::PendingHrApproval;
        decision.successText = QStringLiteral("Troca aprovada e enviada para o RH.");
    } else {
        decision.status = ShiftChangeStatus::Denied;
        decision.successText = QStringLiteral("Solicitação recusada.");
    }
    sendDecision(std::move(decision));
}

void ShiftChangeRequestsController::fetchReceipt(int id) { runFetchReceipt(id); }

QCoro::Task<> ShiftChangeRequestsController::runFetchReceipt(int id)
{
    QCoro::Task<QByteArray> fetching = service().getReceiptPdf(id);
    auto receipt = Load::run(this, std::move(fetching));
    const auto outcome = co_await std::move(receipt);
    if (!outcome)
        co_return;
    std::optional<QString> failure;
    // The value is read only after failed() is ruled out, both in the next check and when the
    // receipt is handed on.
    if (outcome->failed())
        failure = outcome->error;
    // Only a PDF document goes on; anything else the backend answered (an
    // error page, an empty body) is reported.
    else if (!outcome->value->startsWith("%PDF-"))
        failure = QStringLiteral("O comprovante recebido não é um documento PDF.");
    if (failure) {
        Q_EMIT feedback({QStringLiteral("Erro ao gerar comprovante: ") + *failure, Feedback::Error});
        co_return;
    }
    Q_EMIT receiptReady(id, *outcome->value);
}
