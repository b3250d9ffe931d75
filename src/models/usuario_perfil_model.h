#pragma once

#include "models/json_read.h"
#include "models/usuario_cargo.h"

#include <optional>

// A user: the signed-in user, a listed user or a colleague. Read from the
// object itself or, when it has a `profile` member that is an object, from
// that inner object.
struct UserProfile {
    int id = 0;
    QString nome;
    QString dataNascimento;   // exactly as the backend writes it
    QString cpf;
    QString email;
    UserRole cargo = UserRole::desconhecido;
    std::optional<QString> fotoPerfilUrl;
    std::optional<QString> funcaoNome;
    std::optional<QString> departamentoNome;
    bool isActive = true;

    static UserProfile fromJson(const Json &json);
    bool operator==(const UserProfile &) const = default;
};
