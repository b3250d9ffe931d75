#include "controllers/polls/poll_card_controller.h"

#include "controllers/load.h"
#include "controllers/write.h"
#include "utils/api_constants.h"

PollCardController::PollCardController(Poll poll, int currentUserId, bool canManage, QObject *parent)
    : QObject(parent), m_poll(std::move(poll)), m_userId(currentUserId), m_canManage(canManage),
      m_selected(m_poll.votedOptionId), m_service(ApiConstants::baseUrl()),
      m_clock([] { return QDateTime::currentDateTime(); })
{
}

bool PollCardController::isExpired() const { return m_poll.isExpiredAt(m_clock()); }

bool PollCardController::canVote() const
{
    return !m_submitting && !m_poll.votedOptionId && !isExpired() && m_userId >= 0;
}

int PollCardController::totalVotes() const
{
    int total = 0;
    for (const PollOption &option : m_poll.options)
        total += option.votes;
    return total;
}

int PollCardController::sharePercent(int votes, int total)
{
    if (total < 1)
        return 0;
    // votes * 100 / total, a half rounded up, in whole numbers.
    return int((qint64(votes) * 200 + total) / (qint64(total) * 2));
}

void PollCardController::setPoll(const Poll &poll)
{
    if (poll.id == m_poll.id && poll.votedOptionId == m_poll.votedOptionId)
        return;
    m_poll = poll;
    m_selected = poll.votedOptionId;
    Q_EMIT changed();
}

void PollCardController::handleVote(int optionId)
{
    if (!canVote())
        return;
    m_selected = optionId;
    Q_EMIT changed();
    for (const PollOption &option : m_poll.options) {
        if (option.id == optionId && !option.isCustom)
            submitVote(optionId);
    }
}

void PollCardController::submitVote(int optionId, const std::optional<QString> &customText)
{
    if (!canVote() || (customText && customText->isEmpty()))
        return;
    sendVote(optionId, customText);
}

QCoro::Task<> PollCardController::sendVote(int optionId, std::optional<QString> customText)
{
    const bool first = !m_poll.votedOptionId;
    m_submitting = true;
    Q_EMIT changed();
    auto task = m_service.vote(customText, optionId, m_userId);
    auto sending = Load::run(this, std::move(task));
    const auto outcome = co_await std::move(sending);
    if (!outcome)
        co_return;
    m_submitting = false;
    if (outcome->failed()) {
        m_selected = m_poll.votedOptionId;
        Q_EMIT changed();
        Q_EMIT feedback({QStringLiteral("Erro ao votar: ") + outcome->error, Feedback::Error});
        co_return;
    }
    if (first)
        Q_EMIT firstVote();
    applyVote(optionId, customText);
    Q_EMIT changed();
}

void PollCardController::applyVote(int optionId, const std::optional<QString> &customText)
{
    QList<PollOption> options;
    options.reserve(m_poll.options.size());
    for (const PollOption &option : m_poll.options) {
        QList<Voter> voters;
        for (const Voter &voter : option.voters) {
            if (voter.userId != m_userId)
                voters.append(voter);
        }
        int votes = option.votes - int(option.voters.size() - voters.size());
        if (option.id == optionId) {
            voters.append({m_userId, QStringLiteral("Você"), customText});
            ++votes;
        }
        options.append(option.copyWith(std::move(voters), std::max(votes, 0)));
    }
    m_poll = m_poll.copyWith(std::move(options), optionId);
    m_selected = optionId;
}

void PollCardController::archive() { sendArchive(); }

QCoro::Task<> PollCardController::sendArchive()
{
    auto task = m_service.archivePoll(m_poll.id);
    auto sending = Load::write(this, std::move(task), {.failure = QStringLiteral("Erro ao arquivar: ")});
    if (co_await std::move(sending))
        Q_EMIT archived();
}
