#pragma once

#include "models/json_read.h"

// A health-insurance plan, as far as the dashboard and the notification bell
// read it: its text id (the plan's slug) and its name.
struct Convenio {
    QString id;
    QString name;

    static Convenio fromJson(const Json &json);
    bool operator==(const Convenio &) const = default;
};
