#pragma once

#include "models/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One entry of the chat's contact list: a person ("user") or a group
// ("group"). Users and groups have ids of their own, so one id may name a
// person and a group at once; a contact is told apart by type and id.
struct ChatContact {
    static inline const QString typeUser = QStringLiteral("user");
    static inline const QString typeGroup = QStringLiteral("group");
    static inline const QString online = QStringLiteral("Online");

    int id = 0;
    QString name;
    QString type;                                // "user" or "group"
    QString status = QStringLiteral("Offline");  // the presence text shown under the name

    bool isGroup() const { return type == typeGroup; }

    // The letters of the round avatar: "?" for an empty name (or one of
    // blanks only); a group gives the first letters of its first two words,
    // a person those of the first and the last piece of the trimmed name,
    // and a single word its first letter, always in upper case.
    //
    //     "Alfa da Beta" (user) -> "AB", "Equipe  Recepção Norte" (group) -> "ER"
    QString initials() const;

    // id, name and type required; `avatar_url` a text, null or absent (not
    // kept); `status` "Offline" when absent or null.
    static ChatContact fromJson(const Json &json);

    bool operator==(const ChatContact &) const = default;
};

// One message of a conversation. For a picture or a file the text is the
// address the file is served at.
struct ChatMessage {
    static inline const QString typeText = QStringLiteral("text");
    static inline const QString typeImage = QStringLiteral("image");
    static inline const QString typeFile = QStringLiteral("file");

    int senderId = 0;
    QString text;
    QString type = typeText;            // "text", "image" or "file"
    std::optional<QString> fileName;    // the name the file had when it was uploaded
    QDateTime timestamp;                // in the local time zone
    bool isRead = false;

    // Not part of the record: how far one of the user's own messages sent
    // from here has got. Sending until the live channel has taken it,
    // NotSent when it did not (its text kept, to be sent again). Everything
    // loaded or received is Sent.
    enum class Delivery { Sent, Sending, NotSent };
    Delivery delivery = Delivery::Sent;
    qint64 localId = 0;   // names an own message sent from here; 0 for the others

    // sender_id, recipient_id (checked, not kept), text and timestamp (an
    // ISO 8601 text) required; type "text" and is_read false when absent or
    // null; file_name a text or none. A time with a zone designator is
    // converted to local time, so that one conversation never mixes zones.
    static ChatMessage fromJson(const Json &json);

    bool operator==(const ChatMessage &) const = default;
};
