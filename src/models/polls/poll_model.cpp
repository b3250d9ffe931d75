/*
 * Builds polls from JSON from the top down: a poll reads its options and each option reads its
 * voters, so an error at any depth fails the whole poll. The copy methods return a changed value
 * and leave the original as it was.
 */
#include "models/polls/poll_model.h"

#include "models/iso_date_time.h"

#include <cmath>

using namespace JsonRead;

namespace {

// The one coercion of the records: a number with a fraction gives its
// integer part; any other type fails as requireInt does.
int votesOf(const Json &json)
{
    const auto it = json.find("votes");
    if (it != json.end() && it->is_number_float()) {
        const double value = std::trunc(it->get<double>());
        // The range is tested before the cast because converting an out-of-range double to int is
        // undefined. 2.9 gives 2; 3e9 does not fit and goes on to requireInt, which fails on it.
        if (std::isfinite(value) && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            return static_cast<int>(value);
    }
    return requireInt(json, "votes");
}

} // namespace

Voter Voter::fromJson(const Json &json)
{
    object(json, "Voter");
    Voter voter;
    voter.userId = requireInt(json, "user_id");
    voter.userName = requireString(json, "user_name");
    voter.customText = optionalString(json, "custom_text");
    return voter;
}

PollOption PollOption::fromJson(const Json &json)
{
    object(json, "PollOption");
    PollOption option;
    option.id = requireInt(json, "id");
    option.optionText = requireString(json, "option_text");
    option.votes = votesOf(json);
    option.voters = listOr(json, "voters", &Voter::fromJson);
    option.isCustom = boolOr(json, "is_custom", false);
    return option;
}

PollOption PollOption::copyWith(QList<Voter> newVoters, int newVotes) const
{
    PollOption copy = *this;
    copy.voters = std::move(newVoters);
    copy.votes = newVotes;
    return copy;
}

Poll Poll::fromJson(const Json &json)
{
    object(json, "Poll");
    Poll poll;
    poll.id = requireInt(json, "id");
    poll.question = requireString(json, "question");
    poll.authorName = requireString(json, "author_name");
    poll.createdAt = IsoDateTime::require(json, "created_at");
    // listOr would turn missing options into an empty list, so presence is checked first. An array
    // with no elements is still accepted.
    if (!present(json, "options"))
        throw DecodingError(QStringLiteral("campo obrigatório \"options\" ausente"));
    poll.options = list(json.at("options"), "options", &PollOption::fromJson);
    poll.votedOptionId = optionalInt(json, "voted_option_id");
    poll.expiresAt = IsoDateTime::optional(json, "expires_at");
    poll.isArchived = !boolOr(json, "is_active", true);
    return poll;
}

Poll Poll::copyWith(QList<PollOption> newOptions, std::optional<int> newVotedOptionId) const
{
    Poll copy = *this;
    copy.options = std::move(newOptions);
    // The argument replaces the old choice even when it is empty: passing no value clears the
    // vote, it does not keep it.
    copy.votedOptionId = newVotedOptionId;
    return copy;
}
