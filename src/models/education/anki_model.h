#pragma once

#include "models/json_read.h"

#include <QString>

// One study card: a question on the front, its answer on the back.
struct AnkiCard {
    QString category;
    QString front;
    QString back;

    // `id` (an integer, checked, not kept), `category`, `front` and `back`
    // (texts) are all required.
    static AnkiCard fromJson(const Json &json);

    bool operator==(const AnkiCard &) const = default;
};
