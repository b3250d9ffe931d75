#include "services/api_service.h"

QString ApiService::ApiException::toString() const
{
    return QStringLiteral("ApiException: ") + message() + QStringLiteral(" (Status Code: ")
        + (m_statusCode ? QString::number(*m_statusCode) : QStringLiteral("null")) + QLatin1Char(')');
}
