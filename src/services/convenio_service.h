#pragma once

#include "models/convenio.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The client of the insurance plans, bound to a backend base address.
//
//     ConvenioService service(ApiConstants::baseUrl());
//     const QList<Convenio> plans = co_await service.fetchConvenios();
//
// The object may go away while a request it started still runs.
class ConvenioService {
public:
    explicit ConvenioService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}
    const QString &baseUrl() const { return m_baseUrl; }

    // GET /api/convenios, 200: the plans in the reply's order. Another status:
    // ApiException "Falha ao carregar convênios." with the status. A connection
    // failure or an unreadable reply: ApiException "Erro de conexão: <erro>",
    // without status.
    QCoro::Task<QList<Convenio>> fetchConvenios() const;

private:
    QString m_baseUrl;
};
