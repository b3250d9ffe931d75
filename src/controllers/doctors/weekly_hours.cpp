/*
 * Plain functions over a doctor's list of slots; slotsOfDay() gives positions in the caller's
 * list, so they hold only until that list changes.
 */
#include "controllers/doctors/weekly_hours.h"

#include <algorithm>

namespace WeeklyHours {

QList<HorarioMedico> copyOf(const QList<HorarioMedico> &horarios)
{
    QList<HorarioMedico> copy;
    copy.reserve(horarios.size());
    for (const HorarioMedico &entry : horarios)
        copy.append(HorarioMedico::fromJson(entry.toJson()));
    return copy;
}

QList<int> slotsOfDay(const QList<HorarioMedico> &horarios, int diaSemana)
{
    QList<int> indices;
    for (int i = 0; i < horarios.size(); ++i)
        if (horarios.at(i).diaSemana == diaSemana)
            indices.append(i);
    std::stable_sort(indices.begin(), indices.end(), [&](int a, int b) {
        // Text order matches time order only while the hours are zero-padded as slot() writes
        // them: "08:00" sorts before "10:00", but "8:00" would sort after it.
        return QString::compare(horarios.at(a).horarioInicio, horarios.at(b).horarioInicio) < 0;
    });
    return indices;
}

QString daySubtitle(int count)
{
    return count == 0 ? QStringLiteral("Nenhum horário definido") : QString::number(count) + QStringLiteral(" turno(s)");
}

HorarioMedico slot(int diaSemana, QTime start, QTime end)
{
    const QString format = QStringLiteral("HH:mm");
    HorarioMedico entry;
    entry.diaSemana = diaSemana;
    // An invalid QTime becomes an empty text here.
    entry.horarioInicio = start.toString(format);
    entry.horarioFim = end.toString(format);
    return entry;
}

} // namespace WeeklyHours
