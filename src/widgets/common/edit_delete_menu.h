#pragma once

#include "platform/icon_font.h"

#include <QColor>
#include <QPoint>

#include <functional>

class QAction;
class QMenu;
class QWidget;

// The "Editar" / "Excluir" popup of the item cards, opened under the button
// that asks for it. Not blocking: the menu deletes itself when closed. Each
// entry's action carries its value ("edit", "delete") as data. Opened from
// inside an item the keyboard can move (KeyboardMove::Movable), it offers
// the item's moves between the two.
//
//     connect(moreButton, &QToolButton::clicked, this, [this] {
//         EditDeleteMenu::open(moreButton, [this] { Q_EMIT editRequested(); },
//                              [this] { Q_EMIT deleteRequested(); }, EditDeleteMenu::Look::IconsRedDelete);
//     });
namespace EditDeleteMenu {

enum class Look {
    Plain,            // two texts
    RedDelete,        // two texts, "Excluir" in red
    IconsRedDelete,   // an edit icon; a red delete icon and a red "Excluir"
};

// An entry drawn by the menu's entry row, whose icon and text take their
// own colours (a plain entry cannot colour its text), added at the end of
// `menu`; choosing it closes the menu and triggers the returned action.
// Rows line up with rows, icon under icon and text under text, but not
// with the style's plain entries: every entry of a menu that holds a
// coloured one is made here (separators may stay).
QAction *addEntry(QMenu *menu, const QString &text, const IconFont::Glyph &glyph, const QColor &iconColor,
                  const QColor &textColor);
// The same without an icon.
QAction *addEntry(QMenu *menu, const QString &text, const QColor &textColor);
// An entry whose icon and text are both drawn in `color`.
QAction *addColoredEntry(QMenu *menu, const QString &text, const IconFont::Glyph &glyph, const QColor &color);
// The same with the text alone.
QAction *addColoredEntry(QMenu *menu, const QString &text, const QColor &color);

QMenu *open(QWidget *anchor, std::function<void()> onEdit, std::function<void()> onDelete, Look look = Look::Plain);
// The same menu at a point of the screen (for buttons a view draws itself).
QMenu *openAt(QWidget *parent, QPoint globalPos, std::function<void()> onEdit, std::function<void()> onDelete,
              Look look = Look::Plain);

} // namespace EditDeleteMenu
