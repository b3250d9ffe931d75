#pragma once

#include "models/json_read.h"

#include <QDateTime>

#include <optional>

// A short alert of the home tab: information ("info") or a warning
// ("warning"), possibly pointing to a notice of the news board.
struct Aviso {
    int id = 0;
    QString title;
    QString subtitle;
    QString type;   // any value other than "warning" counts as information
    QDateTime createdAt;
    std::optional<int> noticeId;
    std::optional<QString> authorName;

    static Aviso fromJson(const Json &json);
    bool isWarning() const { return type == QLatin1String("warning"); }
};
