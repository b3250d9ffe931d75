#include "controllers/poll_strip_controller.h"

#include "providers/user_profile_provider.h"
#include "utils/api_constants.h"

PollStripController::PollStripController(UserProfileProvider *profiles, Scope scope, QObject *parent)
    : QObject(parent), m_profiles(profiles), m_scope(scope), m_clock([] { return QDateTime::currentDateTime(); }),
      m_service(ApiConstants::baseUrl())
{
    if (m_profiles)
        connect(m_profiles, &UserProfileProvider::changed, this, &PollStripController::changed);
}

int PollStripController::userId() const
{
    const std::optional<UserProfile> profile = m_profiles ? m_profiles->userProfile() : std::nullopt;
    return profile ? profile->id : -1;
}

bool PollStripController::canManage() const { return m_profiles && m_profiles->canPostNotice(); }

QList<Poll> PollStripController::active() const
{
    const QDateTime at = now();
    QList<Poll> found;
    for (const Poll &poll : m_polls) {
        if (!poll.isExpiredAt(at))
            found.append(poll);
    }
    return found;
}

QList<Poll> PollStripController::expired() const
{
    const QDateTime at = now();
    QList<Poll> found;
    for (const Poll &poll : m_polls) {
        if (poll.isExpiredAt(at))
            found.append(poll);
    }
    return found;
}

void PollStripController::reload() { load(); }

QCoro::Task<> PollStripController::load()
{
    m_state = State::Loading;
    m_error.clear();
    Q_EMIT changed();
    auto task = m_service.getPolls(userId(), m_scope == Scope::Archive);
    auto loading = Load::latest(this, m_loads, std::move(task));
    auto outcome = co_await std::move(loading);
    if (!outcome)
        co_return;
    if (outcome->failed()) {
        // Shown in place of the list, not as a message.
        m_error = QStringLiteral("Erro ao carregar enquetes: ") + outcome->error;
        m_polls.clear();
        m_state = State::Failed;
    } else {
        m_polls = std::move(*outcome->value);
        if (m_scope == Scope::Archive) {
            const QDateTime at = now();
            m_polls.removeIf([&at](const Poll &poll) { return !poll.isArchived && !poll.isExpiredAt(at); });
        }
        m_state = State::Loaded;
    }
    Q_EMIT changed();
}
