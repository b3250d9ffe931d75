#pragma once

#include "widgets/common/keep_place.h"

#include <QLayout>
#include <QWidget>

// Empties a layout that is about to be filled again. Its widgets leave the
// widget tree at once (hidden, without a parent), so nothing finds or paints
// them any more, and are deleted on a later turn of the event loop: the press
// that caused the redraw may come from one of them. A keyboard focus among
// them goes to the layout's widget first (KeepPlace::parkFocus): handed on
// from one leaving widget to the next, it would drag a scroll area around
// along with it.
inline void clearLayout(QLayout *layout)
{
    QWidget *holder = layout->parentWidget();
    for (int i = 0; i < layout->count(); ++i) {
        if (QWidget *widget = layout->itemAt(i)->widget())
            KeepPlace::parkFocus(widget, holder);
    }
    while (QLayoutItem *item = layout->takeAt(0)) {
        if (QWidget *widget = item->widget()) {
            widget->hide();
            widget->setParent(nullptr);
            widget->deleteLater();
        }
        delete item;
    }
}
