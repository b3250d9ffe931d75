#include "widgets/behaviour/menu_place.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/dialog_place.h"
#include "widgets/behaviour/modifier_key.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>

#include <algorithm>

namespace {

// The toolkit takes a menu asked for within 3 px of the pointer as one
// opened at the pointer.
bool atPointer(QPoint corner, QPoint pointer) { return QRect(corner - QPoint(3, 3), QSize(6, 6)).contains(pointer); }

// The first entry that can be chosen made the active one, once the menu has
// shown (unless one is active by then: the pointer's, or the opener's own).
void activateFirstEntry(QMenu *menu)
{
    QMetaObject::invokeMethod(menu, [menu = QPointer<QMenu>(menu)] {
        if (!menu || !menu->isVisible() || menu->activeAction())
            return;
        for (QAction *action : menu->actions()) {
            if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
                menu->setActiveAction(action);
                return;
            }
        }
    }, Qt::QueuedConnection);
}

} // namespace

void MenuPlace::install() { AppFilter::install<MenuPlace>(); }

QRect MenuPlace::inside(const QRect &wanted, const QRect &room, std::optional<QPoint> pointer)
{
    if (room.contains(wanted) || wanted.width() > room.width() || wanted.height() > room.height())
        return wanted;
    QRect placed = wanted;
    if (placed.right() > room.right())
        placed.moveRight(pointer ? pointer->x() - 1 : room.right());
    if (placed.bottom() > room.bottom())
        placed.moveBottom(pointer ? pointer->y() - 1 : room.bottom());
    // The other side of the pointer may have no room either.
    placed.moveLeft(std::clamp(placed.left(), room.left(), room.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), room.top(), room.bottom() - placed.height() + 1));
    return placed;
}

QWidget *MenuPlace::windowOf(const QWidget *menu)
{
    // A sub-menu opens from its menu, which opens from a widget of a window.
    const QWidget *from = menu->parentWidget();
    while (from && from->window()->windowType() == Qt::Popup)
        from = from->window()->parentWidget();
    if (!from)
        from = QApplication::activeWindow();
    return DialogPlace::applicationWindow(from);
}

QRect MenuPlace::tipInside(const QRect &wanted, const QRect &room, QPoint pointer)
{
    QRect placed = wanted;
    if (placed.width() <= room.width()) {
        if (placed.right() > room.right())
            placed.moveRight(room.right());
        if (placed.left() < room.left())
            placed.moveLeft(room.left());
    }
    if (placed.height() <= room.height()) {
        // Above the pointer, as the toolkit does at the screen's foot.
        if (placed.bottom() > room.bottom())
            placed.moveBottom(std::min(room.bottom(), pointer.y() - 8));
        if (placed.top() < room.top())
            placed.moveTop(room.top());
    }
    return placed;
}

void MenuPlace::placeTip(QWidget *tip)
{
    const QPoint pointer = QCursor::pos();
    QWidget *under = QApplication::widgetAt(pointer);
    if (!under || under->window() == tip)
        under = QApplication::activeWindow();
    if (under && under->window()->windowType() == Qt::Popup)
        under = windowOf(under->window());
    const QWidget *window = under ? DialogPlace::applicationWindow(under) : nullptr;
    if (!window || window == tip)
        return;
    const QRect placed = tipInside(tip->geometry(), window->geometry(), pointer);
    if (placed != tip->geometry())
        tip->move(placed.topLeft());
}

bool MenuPlace::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (!isModifierKey(static_cast<QKeyEvent *>(event)->key()))
            m_keyboard = true;
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        m_keyboard = false;
        break;
    default:
        break;
    }
    // The toolkit's tool tip window, placed by it on showing, and moved or
    // resized for every new text while it shows.
    const QEvent::Type type = event->type();
    if ((type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) && watched->inherits("QTipLabel")
        && static_cast<QWidget *>(watched)->isVisible())
        placeTip(static_cast<QWidget *>(watched));
    // Shown: placed by the toolkit, not yet on the screen.
    if (event->type() == QEvent::Show) {
        if (auto *menu = qobject_cast<QMenu *>(watched); menu && menu->isWindow()) {
            if (const QWidget *window = windowOf(menu)) {
                const QRect wanted = menu->geometry();
                const QPoint pointer = QCursor::pos();
                const QRect placed = inside(wanted, window->geometry(),
                                            atPointer(wanted.topLeft(), pointer) ? std::optional(pointer) : std::nullopt);
                if (placed != wanted)
                    menu->setGeometry(placed);
            }
            if (m_keyboard)
                activateFirstEntry(menu);
        }
    }
    return QObject::eventFilter(watched, event);
}
