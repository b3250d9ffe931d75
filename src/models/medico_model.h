#pragma once

#include "models/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One weekly consultation slot of a doctor.
struct HorarioMedico {
    int diaSemana = 1;        // 1 = Monday … 7 = Sunday
    QString horarioInicio;    // "HH:mm"
    QString horarioFim;       // "HH:mm"

    static HorarioMedico fromJson(const Json &json);
    Json toJson() const;
    bool operator==(const HorarioMedico &) const = default;
};

// A doctor.
struct Medico {
    int id = 0;
    QString name;
    QString initials;
    QString specialty;
    QString crm;
    QString rqe;
    QList<HorarioMedico> schedule;
    QString unit;
    QStringList specialties;
    QString colorTheme = QStringLiteral("red");
    std::optional<QString> sexo;

    static Medico fromJson(const Json &json);
    Json toJson() const;
    // "Dra. <name>" for "F", "Dr. <name>" for "M", the bare name otherwise.
    QString formattedName() const;
    bool operator==(const Medico &) const = default;
};
