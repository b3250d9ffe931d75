#pragma once

#include "models/json_read.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// One row of the staff ranking. Its position is its place in the list the
// backend returns; the client never sorts it.
struct RankedUser {
    int id = 0;
    QString name;                      // "Usuário Desconhecido" when absent or null
    std::optional<QString> funcao;     // the job function
    std::optional<QString> photoUrl;   // a file name under "/uploads/profile_pics/" or an address
    int score = 0;

    // `id` and `score` required.
    static RankedUser fromJson(const Json &json);

    // "<name> - <function>", "Sem função" standing in for a missing function.
    QString displayName() const;
    // The job function, or "Sem função".
    QString functionText() const;

    bool operator==(const RankedUser &) const = default;
};

// One score assignment, as the history lists it.
struct RankingHistory {
    QString userName;                        // who received the score
    int scoreAssigned = 0;                   // may be negative
    std::optional<QString> justification;
    QString assignedByName;                  // who gave it
    QDateTime createdAt;                     // local time; the moment of reading when absent

    // `id` (not kept), `user_name`, `score_assigned` and `assigned_by_name`
    // required.
    static RankingHistory fromJson(const Json &json);

    bool operator==(const RankingHistory &) const = default;
};

// A reason for a score, built into the application: a fixed number of points,
// or points the user types (custom).
struct ScoreReason {
    QString label;
    int points = 0;
    bool custom = false;

    // The reasons offered, in order; the last one is custom.
    static const QList<ScoreReason> &all();

    bool operator==(const ScoreReason &) const = default;
};
