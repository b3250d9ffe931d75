#include "models/chat/chat_model.h"

#include "models/iso_date_time.h"
#include "utils/string_extensions.h"

#include <QStringList>

using namespace JsonRead;

namespace {

// The first character (a whole code point) of a text, in upper case.
QString firstLetter(const QString &text) { return firstCharacter(text).toUpper(); }

} // namespace

QString ChatContact::initials() const
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("?");
    if (isGroup()) {
        const QStringList words = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() >= 2)
            return firstLetter(words.at(0)) + firstLetter(words.at(1));
        // The one word, so that a leading blank never makes a blank avatar.
        return firstLetter(words.constFirst());
    }
    // Split at each single blank, so inner runs of blanks leave empty pieces;
    // the first and the last piece are never empty once trimmed.
    const QStringList pieces = name.trimmed().split(QLatin1Char(' '));
    if (pieces.size() >= 2)
        return firstLetter(pieces.constFirst()) + firstLetter(pieces.constLast());
    return firstLetter(pieces.constFirst());
}

ChatContact ChatContact::fromJson(const Json &json)
{
    object(json, "ChatContact");
    ChatContact c;
    c.id = requireInt(json, "id");
    c.name = requireString(json, "name");
    optionalString(json, "avatar_url");
    c.type = requireString(json, "type");
    c.status = stringOr(json, "status", c.status);
    return c;
}

ChatMessage ChatMessage::fromJson(const Json &json)
{
    object(json, "ChatMessage");
    ChatMessage m;
    m.senderId = requireInt(json, "sender_id");
    requireInt(json, "recipient_id");
    m.text = requireString(json, "text");
    m.type = stringOr(json, "type", typeText);
    m.fileName = optionalString(json, "file_name");
    m.timestamp = IsoDateTime::require(json, "timestamp").toLocalTime();
    m.isRead = boolOr(json, "is_read", false);
    return m;
}
