/*
 * Writes a REST failure as screen text, status first when known.
 */
#include "services/api_exception.h"

QString ApiException::toString() const
{
    if (!statusCode())
        return message();
    return QStringLiteral("Erro %1: %2").arg(*statusCode()).arg(message());
}
