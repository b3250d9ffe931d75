/*
 * Builds a form-encoded query text by joining encoded name=value pairs with "&".
 */
#include "services/http_query.h"

#include <QStringList>
#include <QUrl>

QString Http::formQuery(const QList<std::pair<QString, QString>> &items)
{
    const auto encode = [](const QString &text) {
        // Spaces pass the encoding untouched and then become "+", while a typed "+" is already
        // "%2B": "a b+c" gives "a+b%2Bc".
        return QString::fromLatin1(QUrl::toPercentEncoding(text, " ").replace(' ', '+'));
    };
    QStringList parts;
    for (const auto &item : items)
        parts.append(encode(item.first) + QLatin1Char('=') + encode(item.second));
    return parts.join(QLatin1Char('&'));
}
