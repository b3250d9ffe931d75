/*
 * Reports when a widget changes window and when that window is resized. One event filter does
 * both: it stays on the widget for good and also sits on the window that holds it, and follow()
 * moves it from the old window to the new one.
 */
#include "widgets/common/window_watcher.h"

#include <QEvent>
#include <QWidget>

WindowWatcher::WindowWatcher(QWidget *widget) : QObject(widget), m_widget(widget)
{
    widget->installEventFilter(this);
}

void WindowWatcher::follow()
{
    QWidget *win = m_widget->window();
    if (win == m_window)
        return;
    // A widget that was its own window keeps the filter, which is still needed to notice later
    // showings and parent changes.
    if (m_window && m_window != m_widget)
        m_window->removeEventFilter(this);
    m_window = win;
    if (win != m_widget)
        win->installEventFilter(this);
    Q_EMIT windowChanged();
}

bool WindowWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget) {
        switch (event->type()) {
        case QEvent::Show:
            follow();
            break;
        case QEvent::ParentChange:
            // Before its first showing the widget is placed, not yet watched.
            if (m_window)
                follow();
            break;
        case QEvent::Resize:
            if (m_window == m_widget)
                Q_EMIT windowResized();
            break;
        default:
            break;
        }
    } else if (watched == m_window && event->type() == QEvent::Resize) {
        Q_EMIT windowResized();
    }
    return QObject::eventFilter(watched, event);
}
