#pragma once

#include "models/aviso_model.h"

#include <QCoroTask>
#include <QList>

// The client of the home tab's short alerts, bound to a base address.
class AvisoService {
public:
    explicit AvisoService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}

    // GET /api/avisos, 200: the alerts in the reply's order. Every failure
    // reaches the caller as a plain error "Erro de conexão: <erro>", a refused
    // status as that of the plain error "Falha ao carregar avisos: <status>".
    QCoro::Task<QList<Aviso>> fetchAvisos() const;

private:
    QString m_baseUrl;
};
