#pragma once

#include "models/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// Staff polls ("Enquetes"): a question, its options with their votes and
// voters, and the option the signed-in user chose. Read strictly: a missing
// or mistyped required member fails the record, and one bad record fails
// the whole list being read. Plain values; a vote makes changed copies.

// Someone who voted, with the answer typed for a custom option.
struct Voter {
    int userId = 0;
    QString userName;
    std::optional<QString> customText;

    // "user_id" and "user_name" required; "custom_text" optional.
    static Voter fromJson(const Json &json);

    bool operator==(const Voter &) const = default;
};

struct PollOption {
    int id = 0;
    QString optionText;
    // The backend's count; a number with a fraction is cut to its integer
    // part (3.0 reads 3). Options may come without their voters.
    int votes = 0;
    QList<Voter> voters;
    // The voter types an answer.
    bool isCustom = false;

    // "id", "option_text" and "votes" required; "voters" an empty list and
    // "is_custom" false when absent or null.
    static PollOption fromJson(const Json &json);
    PollOption copyWith(QList<Voter> newVoters, int newVotes) const;

    bool operator==(const PollOption &) const = default;
};

struct Poll {
    int id = 0;
    QString question;
    QString authorName;
    QDateTime createdAt;
    QList<PollOption> options;
    // The option the signed-in user voted for; none when they have not.
    std::optional<int> votedOptionId;
    // None: the poll never expires.
    std::optional<QDateTime> expiresAt;
    // Not "is_active"; a missing "is_active" is an active poll.
    bool isArchived = false;

    // "id", "question", "author_name", "created_at" (an ISO 8601 text) and
    // "options" required; "voted_option_id" and "expires_at" optional.
    static Poll fromJson(const Json &json);
    Poll copyWith(QList<PollOption> newOptions, std::optional<int> newVotedOptionId) const;

    // Has an expiry, and it lies before `now`.
    bool isExpiredAt(const QDateTime &now) const { return expiresAt && *expiresAt < now; }

    bool operator==(const Poll &) const = default;
};
