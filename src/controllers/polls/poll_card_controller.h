#pragma once

#include "controllers/feedback.h"
#include "models/polls/poll_model.h"
#include "services/polls/poll_service.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// One poll card's state and rules: the card's own copy of the poll, the
// option chosen, the vote on its way and the managers' archive.
//
//     auto *card = new PollCardController(poll, userId, canManage, this);
//     connect(card, &PollCardController::changed, this, &Card::redraw);
//     connect(card, &PollCardController::feedback, this, [this](const Feedback &f) { SnackBar::show(this, f); });
//     connect(card, &PollCardController::firstVote, this, &Card::playConfetti);
//     card->handleVote(optionId);
//
// One vote a poll: a tap on an ordinary option sends it at once; a custom
// option is only chosen, and its answer goes with submitVote(). Nothing is
// taken while a vote is on its way, once the card's copy holds a vote, on
// an expired poll or without a signed-in user (id below 0).
//
// After the backend took a vote the card updates its copy: the user's
// earlier voter entries go, the chosen option gains "Você" (with the
// answer), and each option's count moves by exactly the voters added or
// removed, so options that came without their voter list keep their counts.
// A refused vote says "Erro ao votar: <erro>" and the choice goes back.
class PollCardController : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    PollCardController(Poll poll, int currentUserId, bool canManage, QObject *parent = nullptr);

    // The expiry is judged against this clock (the device's by default).
    void setClock(Clock clock) { m_clock = std::move(clock); }

    const Poll &poll() const { return m_poll; }
    int currentUserId() const { return m_userId; }
    bool canManage() const { return m_canManage; }
    std::optional<int> selectedOptionId() const { return m_selected; }
    bool isSubmitting() const { return m_submitting; }
    bool isExpired() const;
    // Whether the options take a tap: nothing on its way, no vote in the
    // card's copy, not expired, and a signed-in user.
    bool canVote() const;
    // The sum of the options' counts.
    int totalVotes() const;
    // "Ver Votos": for managers, once anybody voted.
    bool showsVoters() const { return m_canManage && totalVotes() > 0; }

    // An option's share of `total`, 0 to 100, a half rounded up; 0 when
    // nobody voted.
    static int sharePercent(int votes, int total);

    // The owner drew the card again with this poll: taken only when its id
    // or its voted option differs from the card's copy (a local vote stays).
    void setPoll(const Poll &poll);

    // A tap on that option.
    void handleVote(int optionId);
    // Sends the vote for that option, with the typed answer of a custom one
    // (an empty answer sends nothing).
    void submitVote(int optionId, const std::optional<QString> &customText = std::nullopt);
    // Archives the poll (the card asked first): archived(), or "Erro ao
    // arquivar: <erro>".
    void archive();

Q_SIGNALS:
    void changed();
    void feedback(const Feedback &message);
    // The user's first vote on this poll was taken (the confetti).
    void firstVote();
    // The poll was archived: the owner reloads its list.
    void archived();

private:
    QCoro::Task<> sendVote(int optionId, std::optional<QString> customText);
    QCoro::Task<> sendArchive();
    void applyVote(int optionId, const std::optional<QString> &customText);

    Poll m_poll;
    int m_userId;
    bool m_canManage;
    std::optional<int> m_selected;
    bool m_submitting = false;
    PollService m_service;
    Clock m_clock;
};
