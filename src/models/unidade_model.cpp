#include "models/unidade_model.h"

using namespace JsonRead;

Unidade Unidade::fromJson(const Json &json)
{
    object(json, "Unidade");
    Unidade u;
    u.id = requireInt(json, "id");
    u.nome = stringOr(json, "nome", QString());
    u.endereco = optionalString(json, "endereco");
    u.horario = optionalString(json, "horario");
    u.telefone1 = optionalString(json, "telefone1");
    u.telefone2 = optionalString(json, "telefone2");
    return u;
}
