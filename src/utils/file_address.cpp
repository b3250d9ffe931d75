/*
 * Turns address text into a URL to fetch, in a lenient and a strict form. resolve puts whatever is
 * not an absolute web address under the backend's base address, read at each call. typed first
 * refuses what does not have the form of an address, then hands backend paths to resolve, so both
 * build them alike.
 */
#include "utils/file_address.h"

#include "utils/api_constants.h"

#include <algorithm>

namespace FileAddress {

QUrl resolve(const QString &address)
{
    const QString text = address.trimmed();
    if (text.isEmpty())
        return {};
    const QUrl absolute(text, QUrl::TolerantMode);
    const QString scheme = absolute.scheme().toLower();
    // Without a host, as in "http:a.png", the text is treated as a path.
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !absolute.host().isEmpty())
        return absolute;
    const QString path = text.startsWith(QLatin1Char('/')) ? text : QLatin1Char('/') + text;
    return QUrl(ApiConstants::baseUrl() + path, QUrl::TolerantMode);
}

std::optional<QUrl> typed(const QString &text)
{
    const QString address = text.trimmed();
    if (address.isEmpty() || std::any_of(address.cbegin(), address.cend(), [](QChar c) { return c.isSpace(); }))
        return std::nullopt;
    const QUrl absolute(address, QUrl::TolerantMode);
    const QString scheme = absolute.scheme().toLower();
    // With a web scheme but no host the text is refused, where resolve would make it a backend
    // path.
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        if (!absolute.isValid() || absolute.host().isEmpty())
            return std::nullopt;
        return absolute;
    }
    const bool backendPath = (address.startsWith(QLatin1Char('/')) && !address.startsWith(QLatin1String("//")))
                             || address.startsWith(QLatin1String("uploads/"));
    if (!backendPath || address.contains(QLatin1Char('\\')))
        return std::nullopt;
    const QUrl url = resolve(address);
    return url.isValid() ? std::optional<QUrl>(url) : std::nullopt;
}

} // namespace FileAddress
