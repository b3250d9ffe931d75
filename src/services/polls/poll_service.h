#pragma once

#include "models/polls/poll_model.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// An option as the poll editor sends it: its text and whether the voter
// types an answer. Options are sent without ids, on create and on update.
struct PollOptionDraft {
    QString text;
    bool isCustom = false;

    bool operator==(const PollOptionDraft &) const = default;
};

// The staff polls' client, under "/api/polls". It keeps nothing but its base
// address (every user passes the first entry of ApiConstants); every request
// carries the headers of ApiHelper::getHeaders.
//
// A status other than the operation's own throws a PlainException with the
// reply's JSON `message` when it is a text, else the operation's text
// ("Exception: Falha ao registrar o voto."). A transport failure and a body
// that is not JSON reach the caller as they are.
//
// Bodies keep their keys in the order the backend documents. "expires_at" is
// an ISO 8601 text with milliseconds, or null: a local time (picked in the
// editor) is written without a zone, a UTC time (read from a reply marked
// "Z") with "Z".
class PollService {
public:
    explicit PollService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}

    // GET ?user_id=<id>[&include_archived=true], 200: the polls in the
    // reply's order, each with the option that user voted for.
    QCoro::Task<QList<Poll>> getPolls(int userId, bool includeArchived = false) const;
    // POST {"question", "options", "author_id", "expires_at"}, 201.
    QCoro::Task<void> createPoll(int authorId, std::optional<QDateTime> expiresAt, QList<PollOptionDraft> options,
                                 QString question) const;
    // PUT /{id} {"question", "options", "expires_at"}, 200.
    QCoro::Task<void> updatePoll(std::optional<QDateTime> expiresAt, QList<PollOptionDraft> options, int pollId,
                                 QString question) const;
    // POST /vote {"user_id", "option_id", "custom_text"}, 200; the answer is
    // null for an ordinary option.
    QCoro::Task<void> vote(std::optional<QString> customText, int optionId, int userId) const;
    // POST /{id}/archive without a body, 200.
    QCoro::Task<void> archivePoll(int pollId) const;

    // The text of "expires_at" (see above); null without an expiry.
    static Json expiryValue(const std::optional<QDateTime> &expiresAt);

private:
    QString m_baseUrl;
};
