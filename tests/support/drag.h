#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>

#include <functional>

// A drag by the mouse as a person makes it: pressed at `from`, moved to `to`
// in even steps and released there, in the screen's coordinates. Every event
// goes to `grabbed`, the widget pressed, which keeps the mouse until the
// release, given where the pointer then is over it: a handle that travels
// with the row it drags gets the pointer's place, not the place it had.
// `beforeRelease` looks at the drag under way.
//
//     const QPoint onto = target->mapToGlobal(target->rect().center());
//     Drag::by(handle, handle->mapToGlobal(handle->rect().center()), onto);
namespace Drag {

inline void by(QWidget *grabbed, QPoint from, QPoint to, int steps = 12,
               const std::function<void()> &beforeRelease = {})
{
    QTest::mousePress(grabbed, Qt::LeftButton, {}, grabbed->mapFromGlobal(from));
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(grabbed, grabbed->mapFromGlobal(from + (to - from) * step / steps));
    if (beforeRelease)
        beforeRelease();
    QTest::mouseRelease(grabbed, Qt::LeftButton, {}, grabbed->mapFromGlobal(to));
}

// The centre of `widget` on the screen.
inline QPoint centreOf(const QWidget *widget) { return widget->mapToGlobal(widget->rect().center()); }

} // namespace Drag
