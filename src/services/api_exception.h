#pragma once

#include "utils/errors.h"

// The error every screen catches from the REST layer. Text form
// "Erro <statusCode>: <message>", or the message alone without a status.
class ApiException : public AppError {
public:
    explicit ApiException(QString message, std::optional<int> statusCode = std::nullopt)
        : AppError(std::move(message)), m_statusCode(statusCode) {}

    std::optional<int> statusCode() const noexcept { return m_statusCode; }
    QString toString() const override;

private:
    std::optional<int> m_statusCode;
};
