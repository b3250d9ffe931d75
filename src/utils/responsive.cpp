/*
 * Shows one of two arrangements built on demand, chosen by the width of the top-level window and
 * not by the widget's own. current, a show, a change of parent and a window resize can each lead
 * to rearrange, which builds anew only when the choice flips. The window's resizes arrive through
 * an event filter, or through event when this widget is itself the window.
 */
#include "utils/responsive.h"

#include <QEvent>
#include <QVBoxLayout>

Responsive::Responsive(Builder narrow, Builder wide, QWidget *parent)
    : QWidget(parent), m_narrow(std::move(narrow)), m_wide(std::move(wide))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

QWidget *Responsive::current()
{
    if (!m_current) {
        watchWindow();
        rearrange();
    }
    return m_current;
}

bool Responsive::isMobile(const QWidget *widget) { return widget->window()->width() < Breakpoints::mobile; }

bool Responsive::isWide(const QWidget *widget) { return widget->window()->width() >= Breakpoints::wide; }

bool Responsive::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        // A new parent can mean a new window, so the filter has to move with it; before the first
        // build there is nothing to rearrange.
        if (m_current) {
            watchWindow();
            rearrange();
        }
        break;
    case QEvent::Show:
        watchWindow();
        rearrange();
        break;
    case QEvent::Resize:
        if (window() == this && m_current)
            rearrange();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool Responsive::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize)
        rearrange();
    return QWidget::eventFilter(watched, event);
}

void Responsive::watchWindow()
{
    QWidget *win = window();
    if (win == m_window)
        return;
    if (m_window && m_window != this)
        m_window->removeEventFilter(this);
    m_window = win;
    if (m_window != this)
        m_window->installEventFilter(this);
}

void Responsive::rearrange()
{
    const bool wide = isWide(this);
    if (m_current && wide == m_showsWide)
        return;
    if (m_current) {
        m_current->hide();
        // Deletion waits for the event loop, because a handler inside the old arrangement may
        // still be running.
        m_current->deleteLater();
    }
    m_showsWide = wide;
    m_current = wide ? m_wide() : m_narrow();
    layout()->addWidget(m_current);
    Q_EMIT arrangementChanged(wide);
}
