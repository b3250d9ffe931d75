#pragma once

#include <QString>

// Plain text on the system clipboard.
//
//     Clipboard::copyText(telefone);
//     SnackBar::show(this, QStringLiteral("Telefone copiado!"), SnackBar::Kind::Success, 2000);
namespace Clipboard {
void copyText(const QString &text);
} // namespace Clipboard
