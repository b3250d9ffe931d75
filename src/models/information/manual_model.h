#pragma once

#include "models/json_read.h"

// A manual or document offered for download.
struct Manual {
    int id = 0;
    QString title;
    QString fileUrl;

    static Manual fromJson(const Json &json);
    bool operator==(const Manual &) const = default;
};
