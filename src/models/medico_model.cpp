/*
 * Converts a doctor and the weekly slots between JSON and plain values. Reading runs from the
 * doctor down to the slots, and the first DecodingError raised at either level leaves the whole
 * doctor unread. Writing builds the two inner arrays first, then moves them into the finished
 * object.
 */
#include "models/medico_model.h"

using namespace JsonRead;

HorarioMedico HorarioMedico::fromJson(const Json &json)
{
    object(json, "HorarioMedico");
    HorarioMedico h;
    h.diaSemana = requireInt(json, "dia_semana");
    h.horarioInicio = requireString(json, "horario_inicio");
    h.horarioFim = requireString(json, "horario_fim");
    return h;
}

Json HorarioMedico::toJson() const
{
    Json j = Json::object();
    j["dia_semana"] = diaSemana;
    j["horario_inicio"] = toJsonValue(horarioInicio);
    j["horario_fim"] = toJsonValue(horarioFim);
    return j;
}

Medico Medico::fromJson(const Json &json)
{
    object(json, "Medico");
    Medico m;
    m.id = requireInt(json, "id");
    m.name = requireString(json, "name");
    m.initials = requireString(json, "initials");
    m.specialty = requireString(json, "specialty");
    m.crm = requireString(json, "crm");
    // Absent and null both become empty text here, and toJson writes that as "", so a null does
    // not survive a round trip.
    m.rqe = stringOr(json, "rqe", QString());
    m.schedule = listOr(json, "schedule", &HorarioMedico::fromJson);
    m.unit = requireString(json, "unit");
    m.specialties = requireStringList(json, "specialties");
    m.colorTheme = stringOr(json, "colorTheme", QStringLiteral("red"));
    m.sexo = optionalString(json, "sexo");
    return m;
}

Json Medico::toJson() const
{
    Json slotList = Json::array();
    for (const HorarioMedico &h : schedule)
        slotList.push_back(h.toJson());
    Json list = Json::array();
    for (const QString &s : specialties)
        list.push_back(toJsonValue(s));

    Json j = Json::object();
    j["id"] = id;
    j["name"] = toJsonValue(name);
    j["initials"] = toJsonValue(initials);
    j["specialty"] = toJsonValue(specialty);
    j["crm"] = toJsonValue(crm);
    j["rqe"] = toJsonValue(rqe);
    j["schedule"] = std::move(slotList);
    j["unit"] = toJsonValue(unit);
    j["specialties"] = std::move(list);
    j["colorTheme"] = toJsonValue(colorTheme);
    // No value is written as null, which optionalString reads back as no value.
    j["sexo"] = toJsonValue(sexo);
    return j;
}

// Comparing an empty optional with a text is false, so a doctor without sexo falls through both
// tests to the bare name. The match is exact: "f" gives the bare name too.
QString Medico::formattedName() const
{
    if (sexo == QStringLiteral("F"))
        return QStringLiteral("Dra. ") + name;
    if (sexo == QStringLiteral("M"))
        return QStringLiteral("Dr. ") + name;
    return name;
}
