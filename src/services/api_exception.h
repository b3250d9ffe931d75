#pragma once

#include "utils/errors.h"

// The error every screen catches from the REST layer. Text form
// "Erro <statusCode>: <message>", or the message alone without a status.
class ApiException : public StatusError {
public:
    using StatusError::StatusError;
    QString toString() const override;
};
