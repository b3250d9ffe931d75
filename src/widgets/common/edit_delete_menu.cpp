/*
 * Builds popup menus whose entries can be coloured one by one, and the usual menu with "Editar"
 * and "Excluir" on top of them. The coloured entries are buttons placed inside widget actions, so
 * a click has to be passed on to the action by hand, while plain entries are ordinary menu
 * actions. Either way the caller gets a QAction, and openAt() connects its callbacks to that
 * without caring which kind it is.
 */
#include "widgets/common/edit_delete_menu.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/behaviour/keyboard_move.h"
#include "widgets/theme/theme.h"

#include <QMenu>
#include <QPushButton>
#include <QWidgetAction>

namespace EditDeleteMenu {

namespace {

using IconFont::Glyph;

// Without an icon the row has 24 px on the left and 10 above and below; with one, 12 and 6. The
// button is owned by the action, and the action by the menu.
QAction *addRow(QMenu *menu, const QString &text, const QIcon &icon, const QColor &color)
{
    auto *action = new QWidgetAction(menu);
    action->setText(text);
    auto *row = new QPushButton(icon, text);
    row->setObjectName(QStringLiteral("coloredMenuEntry"));
    row->setCursor(Qt::PointingHandCursor);
    // The menu's own text (14, regular), not a raised button's; every row
    // of a menu alike, so that icons and texts line up. The row the keyboard
    // is on is marked as the one under the pointer.
    row->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                      " text-align: left; padding: %2; min-height: 0px; font-size: %3px;"
                                      " font-weight: 400; }"
                                      " QPushButton:hover, QPushButton:focus { background-color: #F5F5F5; }")
                           .arg(Theme::cssColor(color), icon.isNull() ? QStringLiteral("10px 24px") : QStringLiteral("6px 24px 6px 12px"))
                           .arg(Theme::scaled(14)));
    // The button takes the click for itself, so the menu neither closes nor triggers the action on
    // its own. With WA_DeleteOnClose, close() deletes the menu only later from the event loop,
    // which leaves the action alive for trigger().
    QObject::connect(row, &QPushButton::clicked, menu, [menu, action] {
        menu->close();
        action->trigger();
    });
    action->setDefaultWidget(row);
    menu->addAction(action);
    return action;
}

} // namespace

QAction *addEntry(QMenu *menu, const QString &text, const Glyph &glyph, const QColor &iconColor, const QColor &textColor)
{
    return addRow(menu, text, IconFont::icon(glyph, iconColor, 18), textColor);
}

QAction *addEntry(QMenu *menu, const QString &text, const QColor &textColor)
{
    return addRow(menu, text, QIcon(), textColor);
}

QAction *addColoredEntry(QMenu *menu, const QString &text, const Glyph &glyph, const QColor &color)
{
    return addEntry(menu, text, glyph, color, color);
}

QAction *addColoredEntry(QMenu *menu, const QString &text, const QColor &color)
{
    return addEntry(menu, text, color);
}

QMenu *open(QWidget *anchor, std::function<void()> onEdit, std::function<void()> onDelete, Look look)
{
    // The menu's corner goes to the anchor's bottom left: for an anchor 40 px high, that is its
    // local point (0, 40).
    return openAt(anchor, anchor->mapToGlobal(QPoint(0, anchor->height())), std::move(onEdit), std::move(onDelete),
                  look);
}

QMenu *openAt(QWidget *parent, QPoint globalPos, std::function<void()> onEdit, std::function<void()> onDelete,
              Look look)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("editDeleteMenu"));
    // The menu deletes itself once closed, so a caller must not keep the returned pointer beyond
    // that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // A red "Excluir" is an entry row: "Editar" is one too, so that the
    // two line up.
    QAction *edit = nullptr;
    QAction *remove = nullptr;
    switch (look) {
    case Look::Plain:
        edit = menu->addAction(QStringLiteral("Editar"));
        break;
    case Look::RedDelete:
        edit = addEntry(menu, QStringLiteral("Editar"), Theme::textPrimary);
        break;
    case Look::IconsRedDelete:
        edit = addEntry(menu, QStringLiteral("Editar"), Glyphs::edit, Theme::darkGrey, Theme::textPrimary);
        break;
    }
    // An item that moves by drag moves from its menu too, between "Editar"
    // and "Excluir".
    if (KeyboardMove::Movable *movable = KeyboardMove::Movable::of(parent)) {
        // Move entries take the look of the rest of the menu. Plain leaves the switch and ends at
        // the ordinary action below it.
        movable->addEntries(menu, [look](QMenu *into, KeyboardMove::Step step) -> QAction * {
            switch (look) {
            case Look::Plain:
                break;
            case Look::RedDelete:
                return addEntry(into, KeyboardMove::stepText(step), Theme::textPrimary);
            case Look::IconsRedDelete:
                return addEntry(into, KeyboardMove::stepText(step), KeyboardMove::stepGlyph(step), Theme::darkGrey,
                                Theme::textPrimary);
            }
            return into->addAction(KeyboardMove::stepText(step));
        });
    }
    // A second switch over the same look, because entries appear in the order they are added:
    // "Excluir" can only follow once the move entries are in.
    switch (look) {
    case Look::Plain:
        remove = menu->addAction(QStringLiteral("Excluir"));
        break;
    case Look::RedDelete:
        remove = addEntry(menu, QStringLiteral("Excluir"), Theme::red700);
        break;
    case Look::IconsRedDelete:
        remove = addColoredEntry(menu, QStringLiteral("Excluir"), Glyphs::deleteIcon, Theme::red700);
        break;
    }
    // The data marks the two actions independently of their visible text.
    edit->setData(QStringLiteral("edit"));
    remove->setData(QStringLiteral("delete"));
    // The callback is copied into the connection and may be empty, in which case the entry just
    // closes the menu. Closing comes first, so that anything the callback opens does not appear
    // with the menu still up.
    QObject::connect(edit, &QAction::triggered, menu, [menu, onEdit] {
        menu->close();
        if (onEdit)
            onEdit();
    });
    QObject::connect(remove, &QAction::triggered, menu, [menu, onDelete] {
        menu->close();
        if (onDelete)
            onDelete();
    });
    // popup() returns at once, so the callbacks run after this function has ended; whatever they
    // capture must still exist by then.
    menu->popup(globalPos);
    return menu;
}

} // namespace EditDeleteMenu
