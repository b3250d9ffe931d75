#pragma once

#include "models/json_read.h"

#include <optional>

// A unit of the clinic. The unit editors send the five texts of
// UnidadeFields rather than the record itself, so there is no toJson.
struct Unidade {
    int id = 0;
    QString nome;
    std::optional<QString> endereco;
    std::optional<QString> horario;   // opening hours as free text
    std::optional<QString> telefone1;
    std::optional<QString> telefone2;

    static Unidade fromJson(const Json &json);
    bool operator==(const Unidade &) const = default;
};

// The five texts a unit editor shows and sends: absent values of a unit
// start as empty texts, and every text is sent as typed, an empty one as ""
// (never null), in this key order.
//
//     UnidadeFields fields = UnidadeFields::of(unidade);      // what the form starts with
//     fields.nome = nomeField->text(); ...
//     service.createUnidade(fields.toJson());               // {"nome", "endereco", "horario", "telefone1", "telefone2"}
struct UnidadeFields {
    QString nome;
    QString endereco;
    QString horario;
    QString telefone1;
    QString telefone2;

    static UnidadeFields of(const Unidade &unidade);
    Json toJson() const;
    bool operator==(const UnidadeFields &) const = default;
};
