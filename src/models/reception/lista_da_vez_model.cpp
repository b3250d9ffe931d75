/*
 * Reads the day's turn list from JSON as three nested levels: periods, doctors' entries and
 * waiting patients. Each level passes the reader of the next one to the list helper, so a failure
 * in one patient ends the reading of the whole day. Afterwards the entries are looked up by period
 * key.
 */
#include "models/reception/lista_da_vez_model.h"

using namespace JsonRead;

Paciente Paciente::fromJson(const Json &json)
{
    object(json, "Paciente");
    Paciente paciente;
    paciente.id = requireInt(json, "id");
    paciente.nomePaciente = requireString(json, "nome_paciente");
    paciente.tipoAtendimento = requireString(json, "tipo_atendimento");
    paciente.retornoDeMedicoNome = optionalString(json, "retorno_de_medico_nome");
    return paciente;
}

AtendimentoEntry AtendimentoEntry::fromJson(const Json &json)
{
    object(json, "AtendimentoEntry");
    AtendimentoEntry entry;
    entry.id = requireInt(json, "id");
    entry.periodo = requireString(json, "periodo");
    entry.medicoId = requireInt(json, "medico_id");
    entry.medicoNome = requireString(json, "medico_nome");
    entry.ordem = requireInt(json, "ordem");
    // Checked before at(), so that a missing array is reported as a DecodingError naming the
    // field; an empty array is accepted.
    if (!present(json, "pacientes"))
        throw DecodingError(QStringLiteral("campo obrigatório \"pacientes\" ausente"));
    entry.pacientes = list(json.at("pacientes"), "pacientes", &Paciente::fromJson);
    return entry;
}

QList<AtendimentoEntry> ListaDaVezDia::entries(const QString &periodo) const
{
    // The loop's own name list hides the JsonRead function of the same name here.
    for (const auto &[key, list] : periodos) {
        if (key == periodo)
            return list;
    }
    return {};
}

ListaDaVezDia ListaDaVezDia::fromJson(const Json &json)
{
    object(json, "lista da vez");
    ListaDaVezDia dia;
    for (auto it = json.begin(); it != json.end(); ++it)
        dia.periodos.append({QString::fromStdString(it.key()), list(it.value(), it.key(), &AtendimentoEntry::fromJson)});
    return dia;
}
