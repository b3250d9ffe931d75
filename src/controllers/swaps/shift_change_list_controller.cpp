/*
 * Keeps the list and its load state in m_requests and the decisions on their way in m_deciding.
 * fetch() clears the list and announces that, then runFetch() announces again once its answer is
 * in; failLoad() announces a failure without any request. A decision passes from sendDecision()
 * through Load::write(), and an accepted one goes on to load() and then decisionAccepted().
 */
#include "controllers/swaps/shift_change_list_controller.h"

#include "controllers/write.h"
#include "providers/user_profile_provider.h"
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
    return m_profiles ? m_profiles->userProfile() : std::nullopt;
}

QString ShiftChangeListController::message() const
{
    // The text is worked out from the state on each call, so the two cannot drift apart. With no
    // default case, a compiler that checks enum switches can point out a State added later.
    switch (m_requests.state()) {
    case State::Failed:
        return QStringLiteral("Erro ao carregar solicitações: ") + m_requests.error();
    case State::Empty:
        return m_emptyText;
    case State::Idle:
    case State::Loading:
    case State::Loaded:
        break;
    }
    return QString();
}

void ShiftChangeListController::announceState()
{
    // Runs first so that what a subclass derives from the list is ready when stateChanged() is
    // heard. An empty list does not get here.
    if (m_requests.state() == State::Loaded)
        requestsLoaded();
    Q_EMIT stateChanged();
}

void ShiftChangeListController::fetch(std::optional<int> userId, bool hrView)
{
    // The requests of the load before go at once.
    m_requests.reset(State::Loading);
    // Announced before the request starts, so listeners see the loading state before an answer can
    // replace it.
    announceState();
    runFetch(userId, hrView);
}

void ShiftChangeListController::failLoad(const QString &error)
{
    // Comes before fail() so that a load still on its way cannot replace this failure later.
    m_requests.dropPending();
    m_requests.fail(error);
    announceState();
}

QCoro::Task<> ShiftChangeListController::runFetch(std::optional<int> userId, bool hrView)
{
    QCoro::Task<QList<ShiftChangeRequest>> fetching = m_service.getShiftChangeRequests(userId, hrView);
    auto loading = m_requests.load(this, std::move(fetching));
    if (!co_await std::move(loading))
        co_return;
    announceState();
}

void ShiftChangeListController::sendDecision(Decision decision) { runDecision(std::move(decision)); }

QCoro::Task<> ShiftChangeListController::runDecision(Decision decision)
{
    m_deciding.insert(decision.id, decision.status);
    Q_EMIT decisionsChanged();
    QCoro::Task<void> sending = m_service.updateShiftChangeStatus(decision.id, decision.status, decision.approverId,
                                                                  decision.justification);
    // The callback below holds its own copy of the id, not a reference into this coroutine's
    // decision.
    const int id = decision.id;
    auto deciding = Load::write(this, std::move(sending),
                                {.failure = QStringLiteral("Erro ao atualizar solicitação: "),
                                 .success = decision.successText},
                                [this, id] {
                                    // Removed before the signal, so decisionUnderWay() no longer
                                    // names this request when listeners ask.
                                    m_deciding.remove(id);
                                    Q_EMIT decisionsChanged();
                                });
    if (!co_await std::move(deciding))
        co_return;
    // A refused decision has returned above, so the list it was made from stays.
    load();
    decisionAccepted();
}
