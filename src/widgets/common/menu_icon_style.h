#pragma once

#include <QMenu>

// Draws the icons of a popup menu at `size` logical pixels instead of the
// style's small icon size (16), keeping the menu's style sheet.
//
//     auto *menu = new QMenu(this);
//     MenuIconStyle::apply(menu, 22);
namespace MenuIconStyle {
void apply(QMenu *menu, int size);
} // namespace MenuIconStyle
