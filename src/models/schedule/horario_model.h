#pragma once

#include "models/json_read.h"

// A duty time slot of a unit.
struct Horario {
    int id = 0;
    int diaSemana = 1;   // 1 = Monday … 7 = Sunday
    QString horarioInicio;
    QString horarioFim;

    static Horario fromJson(const Json &json);
    bool operator==(const Horario &) const = default;
};
