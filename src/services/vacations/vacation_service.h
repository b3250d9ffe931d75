#pragma once

#include "models/vacations/vacation_model.h"

#include <QCoroTask>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The vacation screens' client, the calls of /api/ferias: the days turned
// into the backend's text on the way out and the replies read into
// VacationEntry on the way back. Its failures: the list refused, "Falha ao
// carregar solicitações de férias." with the status; the list unreachable or
// unreadable as a list of objects, "Erro de conexão: …"; a write refused,
// the backend's `message` with the status. One entry that cannot be read
// fails the whole list (a decoding error).
class VacationService {
public:
    // GET /api/ferias with `year` and `department_id`, each only when given;
    // without either, every vacation of every year and department.
    QCoro::Task<QList<VacationEntry>> fetchVacations(std::optional<int> departmentId = std::nullopt,
                                                     std::optional<int> year = std::nullopt) const;
    // POST /api/ferias; the days go as local midnights without a zone and
    // the observations always as a text ("" when none was written).
    QCoro::Task<VacationEntry> createVacationRequest(int userId, QDate start, QDate end, QString observations) const;
    // PUT /api/ferias/<id>/status {status}.
    QCoro::Task<> updateVacationStatus(int id, QString status) const;
    // PUT /api/ferias/<id> {start_date, end_date}.
    QCoro::Task<> updateVacationRequest(int id, QDate start, QDate end) const;
};
