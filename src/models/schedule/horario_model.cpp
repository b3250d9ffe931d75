/*
 * Reads a duty time slot from JSON; all four members are required, and the times stay unparsed
 * text.
 */
#include "models/schedule/horario_model.h"

using namespace JsonRead;

Horario Horario::fromJson(const Json &json)
{
    object(json, "Horario");
    Horario h;
    h.id = requireInt(json, "id");
    h.diaSemana = requireInt(json, "dia_semana");
    h.horarioInicio = requireString(json, "horario_inicio");
    h.horarioFim = requireString(json, "horario_fim");
    return h;
}
