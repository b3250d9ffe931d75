#pragma once

#include "services/errors.h"

#include <QString>

#include <optional>

// The client of units, doctors, manuals and useful links. Besides the layer's
// ApiException it throws an error class of its own, distinct from it.
class ApiService {
public:
    // Text form "ApiException: <message> (Status Code: <status>)", the status
    // written as null when absent. Not caught by handlers of ::ApiException.
    class ApiException : public AppError {
    public:
        explicit ApiException(QString message, std::optional<int> statusCode = std::nullopt)
            : AppError(std::move(message)), m_statusCode(statusCode) {}
        std::optional<int> statusCode() const noexcept { return m_statusCode; }
        QString toString() const override;

    private:
        std::optional<int> m_statusCode;
    };

    explicit ApiService(QString baseUrl) : m_baseUrl(std::move(baseUrl)) {}
    const QString &baseUrl() const { return m_baseUrl; }

private:
    QString m_baseUrl;
};
