#pragma once

#include "models/json_read.h"

// A useful link of the information section.
struct UsefulLink {
    int id = 0;
    QString title;
    QString url;

    static UsefulLink fromJson(const Json &json);
    bool operator==(const UsefulLink &) const = default;
};
