/*
 * Reads a user from JSON, either flat or wrapped in a `profile` object, with a default for each
 * absent member.
 */
#include "models/usuario_perfil_model.h"

using namespace JsonRead;

UserProfile UserProfile::fromJson(const Json &outer)
{
    object(outer, "UserProfile");
    const auto inner = outer.find("profile");
    // Binds a reference, so nothing is copied. Once the inner object is chosen the outer one is
    // not consulted: {"id": 5, "profile": {"cargo": "admin"}} gives id 0. A `profile` that is null
    // or a text leaves the outer object in use.
    const Json &json = (inner != outer.end() && inner->is_object()) ? *inner : outer;

    UserProfile p;
    p.id = intOr(json, "id", 0);
    p.nome = stringOr(json, "nome", QString());
    p.dataNascimento = stringOr(json, "data_nascimento", QString());
    p.cpf = stringOr(json, "cpf", QString());
    p.email = stringOr(json, "email", QString());
    p.cargo = UserRoles::fromString(optionalString(json, "cargo"));
    p.fotoPerfilUrl = optionalString(json, "foto_perfil_url");
    p.funcaoNome = optionalString(json, "funcao_nome");
    p.departamentoNome = optionalString(json, "departamento_nome");
    // A user counts as active unless the reply says otherwise.
    p.isActive = boolOr(json, "is_active", true);
    return p;
}
