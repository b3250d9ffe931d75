#pragma once

#include "models/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One notification of the signed-in user. The fields bear the
// names of their JSON keys. A record is never changed in place: marking one
// read replaces it by markedAsRead().
struct NotificationModel {
    int id = 0;
    QString title;
    std::optional<QString> body;
    std::optional<QString> type;         // "notice", "poll", "chat_message", "medico_info", "convenio_info", "shift_change"
    std::optional<QString> related_id;   // any JSON value in its text form (42 and "42" both give "42")
    bool is_read = false;
    QDateTime created_at;                // in the local time zone

    // The values of `type` the application knows.
    static inline const QString typeNotice = QStringLiteral("notice");
    static inline const QString typePoll = QStringLiteral("poll");
    static inline const QString typeChatMessage = QStringLiteral("chat_message");
    static inline const QString typeMedicoInfo = QStringLiteral("medico_info");
    static inline const QString typeConvenioInfo = QStringLiteral("convenio_info");
    static inline const QString typeShiftChange = QStringLiteral("shift_change");

    // id and title required; created_at a required ISO 8601 text, converted
    // to local time (no zone designator: taken as local time); is_read absent
    // or null gives false, otherwise must be a truth value.
    static NotificationModel fromJson(const Json &json);

    // A copy with is_read true and every other field equal.
    NotificationModel markedAsRead() const;

    bool operator==(const NotificationModel &) const = default;
};
