#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// Opens addresses outside the application: web pages, e-mail, telephone
// numbers, messaging links and map searches. Only "http", "https", "mailto"
// and "tel" addresses are opened; anything else is refused, and so is an
// address the system could not open. The caller shows the message it gets.
//
//     const QUrl url(QStringLiteral("tel:+5511999990000"));
//     if (const auto error = Platform::urlOpener().open(url))
//         SnackBar::show(this, *error, SnackBar::Kind::Error);   // "Endereço não permitido: ..."
//
// The rule is applied here, before any opener runs, so the fake used by the
// tests follows it too.
class UrlOpener {
public:
    virtual ~UrlOpener() = default;

    // No value when the address was handed to the system; otherwise the
    // message to show.
    std::optional<QString> open(const QUrl &url);

    // A valid address whose scheme is one of the four.
    static bool isAllowed(const QUrl &url);
    static QString refusalMessage(const QUrl &url);     // "Endereço não permitido: <endereço>"
    static QString failureMessage(const QUrl &url);     // "Não foi possível abrir o endereço: <endereço>"

protected:
    // Hands an allowed address to the system; false when nothing opened it.
    virtual bool launch(const QUrl &url) = 0;
};

// Over QDesktopServices::openUrl.
class DesktopUrlOpener : public UrlOpener {
protected:
    bool launch(const QUrl &url) override;
};

namespace Platform {
// The desktop opener unless a test installed another.
UrlOpener &urlOpener();
void setUrlOpener(std::unique_ptr<UrlOpener> opener);
} // namespace Platform
