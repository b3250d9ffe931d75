#pragma once

#include "models/medico_model.h"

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

} // namespace MedicoRecords
