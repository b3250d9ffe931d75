#include "services/api_exception.h"

QString ApiException::toString() const
{
    if (!m_statusCode)
        return message();
    return QStringLiteral("Erro %1: %2").arg(*m_statusCode).arg(message());
}
