#pragma once

#include "models/home/aviso_model.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// The client of the home tab's short alerts, bound to a base address.
class AvisoService {
public:
    explicit AvisoService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}

    // GET /api/avisos, 200: the alerts in the reply's order. Every failure
    // reaches the caller as a plain error "Erro de conexão: <erro>", a refused
    // status as that of the plain error "Falha ao carregar avisos: <status>".
    QCoro::Task<QList<Aviso>> fetchAvisos() const;

    // POST /api/avisos {title, subtitle, type, author_id, notice_id (or
    // null)}, 201 only: the saved alert. Another status is the plain error
    // "Falha ao criar aviso: <status>"; a failed connection reaches the
    // caller unchanged.
    QCoro::Task<Aviso> createAviso(QString title, QString subtitle, QString type, std::optional<int> noticeId,
                                   int authorId) const;

private:
    QString m_baseUrl;
};
