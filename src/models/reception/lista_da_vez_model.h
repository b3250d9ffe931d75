#pragma once

#include "models/json_read.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// One patient waiting on the turn list. Every member is read strictly: a
// missing key or another type fails the whole day's list.
struct Paciente {
    int id = 0;
    QString nomePaciente;
    QString tipoAtendimento;   // "particular" or "retorno"
    std::optional<QString> retornoDeMedicoNome;   // null or absent: none

    static Paciente fromJson(const Json &json);
};

// One doctor on one period's list, with the patients waiting for that doctor.
// `periodo`, `medico_id` and `ordem` are required but not shown: the list
// keeps the reply's order.
struct AtendimentoEntry {
    int id = 0;
    QString periodo;
    int medicoId = 0;
    QString medicoNome;
    int ordem = 0;
    QList<Paciente> pacientes;

    static AtendimentoEntry fromJson(const Json &json);
};

// The day's list: each member of the reply's object, in the reply's order,
// with its array of entries.
struct ListaDaVezDia {
    QList<std::pair<QString, QList<AtendimentoEntry>>> periodos;

    // The entries of a period key; a key the reply left out has none.
    QList<AtendimentoEntry> entries(const QString &periodo) const;

    static ListaDaVezDia fromJson(const Json &json);
};
