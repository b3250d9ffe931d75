#pragma once

#include <QLayout>
#include <QWidget>

// Empties a layout that is about to be filled again. Its widgets leave the
// widget tree at once (hidden, without a parent), so nothing finds or paints
// them any more, and are deleted on a later turn of the event loop: the press
// that caused the redraw may come from one of them.
inline void clearLayout(QLayout *layout)
{
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}
