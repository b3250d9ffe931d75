#pragma once

#include "models/json_read.h"

#include <QDateTime>
#include <QString>

#include <optional>

// One notice of the news board: a titled text in Markdown with a coloured
// tag, an optional picture and PDF, a pinned flag and its authorship. A plain
// value: lists of notices are replaced by fresh copies after each reload.
//
// Read leniently: `id` through its text form ("12", 12 and " 12 " give 12,
// anything else 0), absent or null texts give their defaults, the dates come
// only from ISO 8601 texts (anything else is no date). A value of the wrong
// kind under a text or truth member fails the record, and with it the whole
// reply being read.
struct Notice {
    // The id and title; every other member at its default.
    Notice(int id = 0, QString title = {}) : id(id), title(std::move(title)) {}

    int id = 0;
    QString title;
    QString tag;
    QString tag_color = QStringLiteral("#808080");
    std::optional<QDateTime> created_at;
    std::optional<QString> author_name;
    std::optional<QDateTime> updated_at;
    std::optional<QString> last_modified_by_name;
    QString content;
    std::optional<QString> image_url;   // absolute, or a path on the backend
    std::optional<QString> pdf_url;     // as image_url
    bool is_pinned = false;

    static Notice fromJson(const Json &json);

    // The members the backend takes on create and update, in this order:
    // id, title, tag, tag_color, content, image_url, pdf_url (an absent
    // address is null). Dates, names and the pinned flag are never sent.
    Json toJson() const;

    bool operator==(const Notice &) const = default;
};
