/*
 * Puts text on the regular clipboard, not the mouse selection, and does nothing when there is no
 * clipboard object.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace Clipboard {

void copyText(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text, QClipboard::Clipboard);
}

} // namespace Clipboard
