#pragma once

#include <QWidget>

// A Tab stop: a widget that Tab gives the focus to itself (its policy has
// the Tab bit and it hands the focus to no other widget).
//
//     if (isTabStop(w) && w->isVisible() && w->isEnabled()) ...
inline bool isTabStop(const QWidget *w)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy();
}
