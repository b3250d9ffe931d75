#pragma once

#include "models/json_read.h"

#include <QString>

#include <optional>

struct UserProfile;

// The columns of the task board, in board order, and the archive.
enum class KanbanStatus { todo, inProgress, done, archived };

// The text form exchanged with the backend: the member's name as written
// ("todo", "inProgress", "done", "archived").
QString toShortString(KanbanStatus status);
// The member whose name equals the text exactly (case counts); any other
// text gives `todo`.
KanbanStatus statusFromString(const QString &text);

// One task of the board. Status, order and assignee change in place with the
// board's optimistic updates; id, title and description only by replacing
// the task.
struct KanbanTask {
    QString id;   // the text of whatever the backend sends (the number 17 gives "17"); compared as text
    QString title;
    QString description;
    KanbanStatus status = KanbanStatus::todo;
    int order = 0;   // the place within the column, smaller first
    std::optional<int> assignedUserId;
    std::optional<QString> assignedUserName;

    // `id` a number or a text; `title`, `description` and `status` required
    // texts (the status read by statusFromString); `task_order` 0 when absent
    // or null; the assignee's id and name optional.
    static KanbanTask fromJson(const Json &json);
    // The body of an update: {"title", "description"} only.
    Json toJson() const;
    // A copy of all seven values, for the board's backups.
    KanbanTask clone() const { return *this; }

    bool operator==(const KanbanTask &) const = default;
};

// Someone a task can be given to.
struct AssignableUser {
    int id = 0;
    QString name;

    // The profile's `id` and `nome`.
    static AssignableUser fromProfile(const UserProfile &profile);

    bool operator==(const AssignableUser &) const = default;
};
