#pragma once

#include "models/medico_model.h"

#include <QCoroTask>

// The client of a doctor's details, on the first backend base address.
//
//     MedicoDetailsService service;
//     const Medico medico = co_await service.getMedicoById(12);
class MedicoDetailsService {
public:
    MedicoDetailsService() = default;

    // GET /api/medico/{id}, 200: the doctor. Another status: ApiException
    // "Falha ao carregar dados do médico." with the status. Connection
    // failures reach the caller unchanged.
    QCoro::Task<Medico> getMedicoById(int id) const;
};
