/*
 * Reads a clinic unit from JSON and carries its texts through the edit form and back.
 * Unidade::fromJson() keeps absent texts apart from empty ones; UnidadeFields::of() drops that
 * difference, and toJson() then sends all five texts.
 */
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

UnidadeFields UnidadeFields::of(const Unidade &unidade)
{
    // Filled by position, so the order must follow the member declarations. All five are QString,
    // and the compiler would not notice two of them swapped.
    return {unidade.nome, unidade.endereco.value_or(QString()), unidade.horario.value_or(QString()),
            unidade.telefone1.value_or(QString()), unidade.telefone2.value_or(QString())};
}

Json UnidadeFields::toJson() const
{
    Json body = Json::object();
    body["nome"] = toJsonValue(nome);
    body["endereco"] = toJsonValue(endereco);
    body["horario"] = toJsonValue(horario);
    body["telefone1"] = toJsonValue(telefone1);
    body["telefone2"] = toJsonValue(telefone2);
    return body;
}
