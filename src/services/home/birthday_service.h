#pragma once

#include "models/home/birthday_model.h"

#include <QCoroTask>
#include <QList>

// The month's birthdays and the congratulations left for them; the base
// address is read at each call. Connection failures reach the caller as they
// are.
class BirthdayService {
public:
    // GET /api/birthdays, 200: the birthdays in the reply's order (the backend
    // picks the month). Another status: the plain error "Falha ao carregar
    // aniversariantes: <status>".
    QCoro::Task<QList<Birthday>> fetchBirthdays() const;
    // POST /api/birthdays/congratulate {to_user_id, from_user_id, message},
    // 201. Another status: the plain error with the reply's text `message`,
    // else "Falha ao enviar mensagem.".
    QCoro::Task<void> sendCongratulations(int toUserId, int fromUserId, QString message) const;
};
