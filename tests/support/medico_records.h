#pragma once

#include "models/medico_model.h"
#include "utils/json.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

// Doctor records for tests.
namespace MedicoRecords {

// One weekly slot: `day` 1 = Monday … 7 = Sunday, times as "HH:mm".
inline HorarioMedico slot(int day, const char *start, const char *end)
{
    HorarioMedico h;
    h.diaSemana = day;
    h.horarioInicio = QString::fromLatin1(start);
    h.horarioFim = QString::fromLatin1(end);
    return h;
}

// A doctor with the texts a directory shows and searches.
inline Medico doctor(int id, const QString &name, const QString &specialty = QStringLiteral("Clínica Geral"),
                     const QString &unit = QStringLiteral("Varena Centro"), const QStringList &subs = {},
                     const QString &rqe = QString())
{
    Medico m;
    m.id = id;
    m.name = name;
    m.initials = name.left(1).toUpper();
    m.specialty = specialty;
    m.crm = QStringLiteral("CRM-SP %1").arg(100000 + id);
    m.rqe = rqe;
    m.unit = unit;
    m.specialties = subs;
    m.colorTheme = QStringLiteral("blue");
    m.sexo = QStringLiteral("F");
    return m;
}

// `count` doctors named "Médica 1" … with ids from 1.
inline QList<Medico> doctors(int count)
{
    QList<Medico> list;
    for (int i = 1; i <= count; ++i)
        list.append(doctor(i, QStringLiteral("Médica %1").arg(i)));
    return list;
}

// What GET /api/medicos answers for these doctors.
inline QByteArray reply(const QList<Medico> &list)
{
    Json array = Json::array();
    for (const Medico &m : list)
        array.push_back(m.toJson());
    return encodeJson(Json{{"medicos", array}});
}

} // namespace MedicoRecords
