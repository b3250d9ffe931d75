/*
 * Checks an address against a short list of schemes, hands it to the desktop, and turns a refusal
 * or a failed launch into a message for the caller. open() runs the check before the virtual
 * launch(), so a replaced opener changes only that last step. The getter and the setter share one
 * function-local static that holds the installed opener.
 */
#include "platform/url_opener.h"

#include <QDesktopServices>

namespace {

QString shown(const QUrl &url)
{
    return url.isEmpty() ? QStringLiteral("(vazio)") : url.toDisplayString();
}

std::unique_ptr<UrlOpener> &installedOpener()
{
    static std::unique_ptr<UrlOpener> opener;
    return opener;
}

} // namespace

bool UrlOpener::isAllowed(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")
        || scheme == QLatin1String("tel");
}

QString UrlOpener::refusalMessage(const QUrl &url)
{
    return QStringLiteral("Endereço não permitido: ") + shown(url);
}

QString UrlOpener::failureMessage(const QUrl &url)
{
    return QStringLiteral("Não foi possível abrir o endereço: ") + shown(url);
}

std::optional<QString> UrlOpener::open(const QUrl &url)
{
    if (!isAllowed(url))
        return refusalMessage(url);
    if (!launch(url))
        return failureMessage(url);
    return std::nullopt;
}

bool DesktopUrlOpener::launch(const QUrl &url) { return QDesktopServices::openUrl(url); }

namespace Platform {

UrlOpener &urlOpener()
{
    auto &opener = installedOpener();
    // Made at the first lookup, and again after setUrlOpener() was given a null pointer.
    if (!opener)
        opener = std::make_unique<DesktopUrlOpener>();
    return *opener;
}

// The replaced opener is destroyed here, so references from earlier urlOpener() calls must not be
// used afterwards.
void setUrlOpener(std::unique_ptr<UrlOpener> opener) { installedOpener() = std::move(opener); }

} // namespace Platform
