#include "widgets/common/edit_delete_menu.h"

#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/theme/theme.h"

#include <QMenu>
#include <QPushButton>
#include <QWidgetAction>

namespace EditDeleteMenu {

namespace {

using IconFont::Glyph;

QAction *addEntry(QMenu *menu, const QString &text, const QIcon &icon, const QColor &color)
{
    auto *action = new QWidgetAction(menu);
    action->setText(text);
    auto *row = new QPushButton(icon, text);
    row->setObjectName(QStringLiteral("coloredMenuEntry"));
    row->setCursor(Qt::PointingHandCursor);
    // The menu's own text (14, regular), not a raised button's; without an
    // icon, in line with the menu's plain entries.
    row->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: none;"
                                      " text-align: left; padding: %2; min-height: 0px; font-size: %3px;"
                                      " font-weight: 400; }"
                                      " QPushButton:hover { background-color: #F5F5F5; }")
                           .arg(color.name(), icon.isNull() ? QStringLiteral("10px 24px") : QStringLiteral("6px 24px 6px 12px"))
                           .arg(Theme::scaled(14)));
    QObject::connect(row, &QPushButton::clicked, menu, [menu, action] {
        menu->close();
        action->trigger();
    });
    action->setDefaultWidget(row);
    menu->addAction(action);
    return action;
}

} // namespace

QAction *addColoredEntry(QMenu *menu, const QString &text, const Glyph &glyph, const QColor &color)
{
    return addEntry(menu, text, IconFont::icon(glyph, color, 18), color);
}

QAction *addColoredEntry(QMenu *menu, const QString &text, const QColor &color)
{
    return addEntry(menu, text, QIcon(), color);
}

QMenu *open(QWidget *anchor, std::function<void()> onEdit, std::function<void()> onDelete, Look look)
{
    return openAt(anchor, anchor->mapToGlobal(QPoint(0, anchor->height())), std::move(onEdit), std::move(onDelete),
                  look);
}

QMenu *openAt(QWidget *parent, QPoint globalPos, std::function<void()> onEdit, std::function<void()> onDelete,
              Look look)
{
    auto *menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("editDeleteMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *edit = look != Look::IconsRedDelete ? menu->addAction(QStringLiteral("Editar"))
                                        : menu->addAction(IconFont::icon(Glyphs::edit, Theme::darkGrey, 18),
                                                          QStringLiteral("Editar"));
    edit->setData(QStringLiteral("edit"));
    QAction *remove = nullptr;
    switch (look) {
    case Look::Plain:
        remove = menu->addAction(QStringLiteral("Excluir"));
        break;
    case Look::RedDelete:
        remove = addColoredEntry(menu, QStringLiteral("Excluir"), Theme::red700);
        break;
    case Look::IconsRedDelete:
        remove = addColoredEntry(menu, QStringLiteral("Excluir"), Glyphs::deleteIcon, Theme::red700);
        break;
    }
    remove->setData(QStringLiteral("delete"));
    QObject::connect(edit, &QAction::triggered, menu, [onEdit] {
        if (onEdit)
            onEdit();
    });
    QObject::connect(remove, &QAction::triggered, menu, [menu, onDelete] {
        menu->close();
        if (onDelete)
            onDelete();
    });
    menu->popup(globalPos);
    return menu;
}

} // namespace EditDeleteMenu
