#pragma once

#include "models/json_read.h"

#include <QDateTime>

// A suggestion dropped into the anonymous suggestion box. The reply's `id` is
// required but not kept.
struct AnonymousSuggestion {
    QString suggestionText;
    QDateTime createdAt;

    static AnonymousSuggestion fromJson(const Json &json);
};
