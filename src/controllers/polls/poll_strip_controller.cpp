#include "controllers/polls/poll_strip_controller.h"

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

QString PollStripController::message() const
{
    return m_polls.hasFailed() ? QStringLiteral("Erro ao carregar enquetes: ") + error() : QString();
}

QList<Poll> PollStripController::active() const
{
    const QDateTime at = now();
    QList<Poll> found;
    for (const Poll &poll : polls()) {
        if (!poll.isExpiredAt(at))
            found.append(poll);
    }
    return found;
}

QList<Poll> PollStripController::expired() const
{
    const QDateTime at = now();
    QList<Poll> found;
    for (const Poll &poll : polls()) {
        if (poll.isExpiredAt(at))
            found.append(poll);
    }
    return found;
}

void PollStripController::reload() { load(); }

QCoro::Task<> PollStripController::load()
{
    m_polls.begin();
    Q_EMIT changed();
    auto loading = m_polls.load(this, m_service.getPolls(userId(), m_scope == Scope::Archive));
    if (!co_await std::move(loading))
        co_return;
    if (m_polls.isLoaded() && m_scope == Scope::Archive) {
        const QDateTime at = now();
        m_polls.value().removeIf([&at](const Poll &poll) { return !poll.isArchived && !poll.isExpiredAt(at); });
    }
    Q_EMIT changed();
}
