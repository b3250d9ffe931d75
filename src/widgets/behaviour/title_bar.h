#pragma once

#include <QString>

class QMessageBox;

// Room for a window's title in the title bar a window manager draws above
// it. The toolkit's message box makes itself as narrow as its text and
// counts 50 px beside its title for the bar's icon and buttons, where a
// window manager's bar (openbox: icon, minimise, maximise, close) takes
// about twice that: the title ended in "…". DialogPlace widens every message
// box to widthFor(its title) as it is shown.
namespace TitleBar {

// The least width of a window whose bar shows `title` whole: the title in
// the system's title font, bold as window managers draw it, and the bar's
// icon and three buttons.
int widthFor(const QString &title);
// Makes `box` at least widthFor(its title) wide, within the room it has
// (through its text's least width: the box sets its own size as it shows).
void widen(QMessageBox *box, int room);

} // namespace TitleBar
