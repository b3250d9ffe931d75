#pragma once

#include "widgets/behaviour/tab_stop.h"

#include <QScrollArea>

#include <algorithm>

// A page that scrolls (a QScrollArea) holding Tab stops: its content shows
// a stop that is enabled. Tab passes such a page by, straight to the
// controls in it; one without controls is a stop of its own (its arrows
// scroll it).
//
//     if (holdsStops(area)) ...   // no control of its own to land on
inline bool holdsStops(const QWidget *w)
{
    const auto *area = qobject_cast<const QScrollArea *>(w);
    const QWidget *content = area ? area->widget() : nullptr;
    if (!content || content->isHidden())
        return false;
    const QList<QWidget *> inside = content->findChildren<QWidget *>();
    return std::any_of(inside.begin(), inside.end(), [content](const QWidget *c) {
        return isTabStop(c) && !c->isWindow() && c->isVisibleTo(content) && c->isEnabledTo(content);
    });
}
