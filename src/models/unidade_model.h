#pragma once

#include "models/json_read.h"

#include <optional>

// A unit of the clinic. The unit editor builds its own bodies, so there is no
// toJson.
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
