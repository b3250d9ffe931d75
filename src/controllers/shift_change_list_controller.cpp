/*
 * Loads a list of requests and sends decisions on single ones, in coroutines that their starters
 * do not await. Each load takes a number from m_generation, and its answer counts only while that
 * number is the latest. State, message and requests change together in setState(), which then
 * tells the listeners. A decision stands in m_deciding until its answer arrives; an accepted one
 * leads to load() and then decisionAccepted().
 */
#include "controllers/shift_change_list_controller.h"

#include "providers/user_profile_provider.h"
#include "services/errors.h"
#include "utils/api_constants.h"

ShiftChangeListController::ShiftChangeListController(UserProfileProvider *profiles, QString emptyText,
                                                     QObject *parent)
    : QObject(parent), m_profiles(profiles), m_service(ApiConstants::baseUrl()), m_emptyText(std::move(emptyText))
{
}

std::optional<QString> ShiftChangeListController::decisionUnderWay(int id) const
{
    const auto found = m_deciding.constFind(id);
    return found == m_deciding.cend() ? std::nullopt : std::optional<QString>(*found);
}

std::optional<UserProfile> ShiftChangeListController::profile() const
{
    // The QPointer turns null when the provider is destroyed, which then reads as no profile.
    return m_profiles ? m_profiles->userProfile() : std::nullopt;
}

void ShiftChangeListController::setState(State state, const QString &message, QList<ShiftChangeRequest> requests)
{
    // All three fields are set before requestsLoaded(), so an override can read the new list.
    // Callers that pass no requests clear the old ones.
    m_state = state;
    m_message = message;
    m_requests = std::move(requests);
    if (state == State::Loaded)
        requestsLoaded();
    Q_EMIT stateChanged();
}

void ShiftChangeListController::fetch(std::optional<int> userId, bool hrView)
{
    // If load 1 is still waiting when load 2 starts, m_generation is 2 and the answer to load 1 is
    // dropped.
    const int generation = ++m_generation;
    setState(State::Loading, QString());
    runFetch(generation, userId, hrView);
}

void ShiftChangeListController::failLoad(const QString &error)
{
    // Takes a number without starting a request, so a load still on its way cannot overwrite this
    // failure.
    ++m_generation;
    setState(State::Failed, QStringLiteral("Erro ao carregar solicitações: ") + error);
}

QCoro::Task<> ShiftChangeListController::runFetch(int generation, std::optional<int> userId, bool hrView)
{
    QPointer<ShiftChangeListController> self(this);
    std::optional<QList<ShiftChangeRequest>> requests;
    QString failure;
    try {
        requests = co_await m_service.getShiftChangeRequests(userId, hrView);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    // self comes first: m_generation is a member and cannot be read once the controller is gone.
    if (!self || generation != m_generation)
        co_return;
    if (!requests)
        setState(State::Failed, QStringLiteral("Erro ao carregar solicitações: ") + failure);
    else if (requests->isEmpty())
        setState(State::Empty, m_emptyText);
    else
        setState(State::Loaded, QString(), std::move(*requests));
}

void ShiftChangeListController::sendDecision(Decision decision) { runDecision(std::move(decision)); }

QCoro::Task<> ShiftChangeListController::runDecision(Decision decision)
{
    QPointer<ShiftChangeListController> self(this);
    // Entered before the signal, so that listeners asking decisionUnderWay() already get the
    // status.
    m_deciding.insert(decision.id, decision.status);
    Q_EMIT decisionsChanged();
    std::optional<QString> failure;
    try {
        co_await m_service.updateShiftChangeStatus(decision.id, decision.status, decision.approverId,
                                                   decision.justification);
    } catch (const std::exception &e) {
        failure = errorText(e);
    }
    if (!self)
        co_return;
    m_deciding.remove(decision.id);
    Q_EMIT decisionsChanged();
    if (failure) {
        Q_EMIT feedback({QStringLiteral("Erro ao atualizar solicitação: ") + *failure, Feedback::Error});
        co_return;
    }
    Q_EMIT feedback({decision.successText, Feedback::Success});
    load();
    decisionAccepted();
}
