/*
 * Applies HR's side to the shared list: load() asks for the HR view without a user id, and
 * approve() and refuse() both pass through decide(), which fills a Decision for sendDecision().
 * Once that is accepted, the base class calls back into decisionAccepted() for the badge.
 */
#include "controllers/swaps/rh_shift_change_controller.h"

#include "providers/rh_badge_provider.h"

RhShiftChangeController::RhShiftChangeController(UserProfileProvider *profiles, RhBadgeProvider *badge,
                                                 QObject *parent)
    : ShiftChangeListController(profiles, QStringLiteral("Nenhuma solicitação pendente de aprovação."), parent),
      m_badge(badge)
{
}

bool RhShiftChangeController::offersDecision(const ShiftChangeRequest &request)
{
    // Looks at the status alone. approve() and refuse() do not ask it, so the caller asks before
    // offering them.
    return request.status == ShiftChangeStatus::PendingHrApproval;
}

void RhShiftChangeController::load() { fetch(std::nullopt, true); }

void RhShiftChangeController::approve(int id)
{
    // An approval has no justification at all, which nullopt keeps apart from an empty text.
    decide(id, ShiftChangeStatus::Approved, std::nullopt, QStringLiteral("Solicitação aprovada com sucesso."));
}

void RhShiftChangeController::refuse(int id, const QString &justification)
{
    decide(id, ShiftChangeStatus::Denied, justification, QStringLiteral("Solicitação recusada com sucesso."));
}

void RhShiftChangeController::decide(int id, const QString &status, std::optional<QString> justification,
                                     const QString &successText)
{
    if (decisionUnderWay(id))
        return;   // this request's decision is already on its way
    // The decision carries who decided; without a signed-in profile nothing is sent.
    const std::optional<UserProfile> user = profile();
    // Also ends here when the profile provider has been destroyed, since profile() is empty then.
    if (!user) {
        Q_EMIT feedback({QStringLiteral("Erro ao atualizar solicitação: Perfil do usuário não encontrado."),
                         Feedback::Error});
        return;
    }
    Decision decision;
    decision.id = id;
    decision.status = status;
    decision.approverId = user->id;
    decision.justification = std::move(justification);
    decision.successText = successText;
    sendDecision(std::move(decision));
}

void RhShiftChangeController::decisionAccepted()
{
    // The QPointer is null once the provider is destroyed; the decision stands without a recount.
    if (m_badge)
        m_badge->fetchPendingHrCount();   // not awaited; it never fails
}
