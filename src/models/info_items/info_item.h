#pragma once

#include "models/json_read.h"

#include <QList>
#include <QString>

#include <optional>

// One info item of a doctor or of an insurance plan, kept as the backend's
// JSON object (key order as received): "id" (integer), "type" ("text",
// "image", "pdf" or anything else), "title" and "content" (texts, may be
// absent), "order" (integer). A list of items is shown in the order the
// backend gave it; nothing sorts by "order".
//
//     const QList<InfoItem> items = InfoItems::listFromJson(json);   // DecodingError unless objects
//     for (const InfoItem &item : items)
//         if (InfoItems::isMedia(item)) ... InfoItems::content(item).value_or(QString()) ...
//
// The readers below never throw: a member that is absent, null or of another
// JSON type reads as absent.
using InfoItem = Json;

namespace InfoItems {

inline const QString typeText = QStringLiteral("text");
inline const QString typeImage = QStringLiteral("image");
inline const QString typePdf = QStringLiteral("pdf");

std::optional<qint64> id(const InfoItem &item);
// The "type" text, empty when absent.
QString type(const InfoItem &item);
std::optional<QString> title(const InfoItem &item);
std::optional<QString> content(const InfoItem &item);

// "image" and "pdf" items are media items; every other type is a text item.
bool isMedia(const InfoItem &item);

// The items of a reply: a JSON array of objects, in the order received.
// Anything else fails with DecodingError.
QList<InfoItem> listFromJson(const Json &array);

} // namespace InfoItems
