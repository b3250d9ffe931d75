#include "utils/file_address.h"

#include "utils/api_constants.h"

namespace FileAddress {

QUrl resolve(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl absolute(text, QUrl::TolerantMode);
    const QString scheme = absolute.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !absolute.host().isEmpty())
        return absolute;
    const QString path = text.startsWith(QLatin1Char('/')) ? text : QLatin1Char('/') + text;
    return QUrl(ApiConstants::baseUrl() + path, QUrl::TolerantMode);
}

} // namespace FileAddress
