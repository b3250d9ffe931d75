#pragma once

#include "models/information/manual_model.h"
#include "models/medico_model.h"
#include "models/unidade_model.h"
#include "models/information/useful_link_model.h"
#include "services/http_client.h"
#include "utils/errors.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The client of units, doctors, manuals and useful links.
// Besides the layer's ApiException (from ApiHelper::handleError) it throws an
// error class of its own, distinct from it.
//
// Every operation sends the headers of ApiHelper::getHeaders to the base
// address given at creation, decodes replies as UTF-8 JSON and keeps the
// reply's order in lists. The object may be destroyed while an operation it
// started is still running: operations copy the address before they begin.
class ApiService {
public:
    // Text form "ApiException: <message> (Status Code: <status>)", the status
    // written as null when absent. Not caught by handlers of ::ApiException.
    class ApiException : public StatusError {
    public:
        using StatusError::StatusError;
        QString toString() const override;
    };

    // The text of this client's connection failure (fetchUnidades, fetchMedicos).
    static inline const QString connectionErrorText =
        QStringLiteral("Erro de conexão. Verifique sua internet ou a URL da API.");

    explicit ApiService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}
    const QString &baseUrl() const { return m_baseUrl; }

    // GET /api/unidades, 200. Refusal: layer ApiException via handleError
    // "Falha ao carregar unidades.". Connection error: this class's
    // ApiException (connectionErrorText, no status).
    QCoro::Task<QList<Unidade>> fetchUnidades() const;
    // POST /api/unidades with the caller's map, 201, the created unit.
    QCoro::Task<Unidade> createUnidade(Json body) const;
    // PUT /api/unidades/{id}, 200, the updated unit.
    QCoro::Task<Unidade> updateUnidade(int id, Json body) const;
    // DELETE /api/unidades/{id}, 200. Refusal: this class, with status.
    QCoro::Task<void> deleteUnidade(int id) const;

    // GET /api/medicos?limit=1000, 200: the array under `medicos`. Refusal:
    // handleError "Falha ao comunicar com a API.". Guarded like fetchUnidades.
    QCoro::Task<QList<Medico>> fetchMedicos() const;
    QCoro::Task<void> createMedico(Json body) const;            // POST, 201
    QCoro::Task<void> updateMedico(int id, Json body) const;    // PUT, 200
    QCoro::Task<void> deleteMedico(int id) const;               // DELETE, 200

    // Manuals and links: every refusal is this class's ApiException with the
    // reply's status; the reply's body is not read.
    QCoro::Task<QList<Manual>> fetchManuals() const;
    QCoro::Task<void> createManual(QString title, QString fileUrl) const;
    QCoro::Task<void> deleteManual(int id) const;
    QCoro::Task<QList<UsefulLink>> fetchUsefulLinks() const;
    QCoro::Task<void> createUsefulLink(QString title, QString url) const;
    QCoro::Task<void> deleteUsefulLink(int id) const;

private:
    QString m_baseUrl;
};
