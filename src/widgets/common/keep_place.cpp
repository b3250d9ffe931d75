/*
 * Swaps widgets in a layout without moving the keyboard focus or the page. replace() reads the old
 * widget's height and parks its focus before hiding it, as hiding first would let Qt pass the
 * focus on.
 */
#include "widgets/common/keep_place.h"

#include "widgets/behaviour/tab_chain.h"

#include <QBoxLayout>
#include <QWidget>

namespace KeepPlace {

bool holdsFocus(const QWidget *leaving)
{
    if (!leaving)
        return false;
    const QWidget *focused = leaving->window()->focusWidget();
    return focused && (focused == leaving || leaving->isAncestorOf(focused));
}

bool parkFocus(const QWidget *leaving, QWidget *holder)
{
    if (!holdsFocus(leaving))
        return false;
    TabChain::park(const_cast<QWidget *>(leaving), holder);
    return !holdsFocus(leaving);
}

void replace(QBoxLayout *layout, QWidget *old, QWidget *fresh, Room room, int stretch)
{
    // An index of -1 makes insertWidget() append, which is what happens when there is no old
    // widget or it is not in this layout.
    int index = -1;
    int height = 0;
    if (old) {
        // The room it was laid out in (also on a page not shown just now).
        height = !old->isHidden() && old->testAttribute(Qt::WA_Resized) ? old->height() : 0;
        parkFocus(old, layout->parentWidget());
        index = layout->indexOf(old);
        layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    if (!fresh)
        return;
    if (room == Room::OfOld && height > 0)
        fresh->setMinimumHeight(height);
    layout->insertWidget(index, fresh, stretch);
    if (layout->parentWidget() && layout->parentWidget()->isVisible())
        fresh->show();
}

} // namespace KeepPlace
