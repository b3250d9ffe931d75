/*
 * Turns key presses and left clicks on a plain widget into one callback, through an event filter
 * on that widget. A key passes two stages: the shortcut override claims it, then the key press
 * taps. A click also takes two, joined by m_pressed: the press arms it, the release taps.
 */
#include "widgets/behaviour/tap_target.h"

#include "widgets/behaviour/activation_keys.h"
#include "widgets/behaviour/focus_mark.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// The target is the QObject parent, so it owns the filter and deletes it with itself.
TapTarget::TapTarget(QWidget *target, Tap tap, qreal radius, bool mouse)
    : QObject(target), m_target(target), m_tap(std::move(tap)), m_mouse(mouse)
{
    target->setFocusPolicy(Qt::StrongFocus);
    FocusMark::setShape(target, radius);
    if (mouse)
        target->setCursor(Qt::PointingHandCursor);
    target->installEventFilter(this);
}

TapTarget *TapTarget::attach(QWidget *target, Tap tap, qreal radius)
{
    return new TapTarget(target, std::move(tap), radius, true);
}

TapTarget *TapTarget::attachKeys(QWidget *target, Tap tap, qreal radius)
{
    return new TapTarget(target, std::move(tap), radius, false);
}

bool TapTarget::taps(int key, Qt::KeyboardModifiers modifiers)
{
    return ActivationKeys::presses(key, modifiers);
}

bool TapTarget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // The keys are the target's, before any shortcut of its window.
        const auto *key = static_cast<QKeyEvent *>(event);
        // Accepting here only makes Qt deliver the key as an ordinary KeyPress; the tap waits for
        // that.
        if (!taps(key->key(), key->modifiers()) || !m_target->hasFocus())
            return false;
        event->accept();
        return true;
    }
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!taps(key->key(), key->modifiers()) || !m_target->hasFocus())
            return false;
        event->accept();
        // Repeats are still consumed, so a held Enter doesn't travel on to the dialog.
        if (!key->isAutoRepeat())
            m_tap();   // may delete the target, and this with it
        return true;
    }
    case QEvent::MouseButtonPress:
    // Qt sends this instead of a second press; without it the second release would find m_pressed
    // false.
    case QEvent::MouseButtonDblClick:
        if (!m_mouse || static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
            return false;
        m_pressed = true;
        event->accept();
        return true;
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_mouse || mouse->button() != Qt::LeftButton || !m_pressed)
            return false;
        m_pressed = false;
        event->accept();
        // Releasing outside cancels: on a target 100 px wide, x = 120 taps nothing.
        if (m_target->rect().contains(mouse->position().toPoint()))
            m_tap();
        return true;
    }
    default:
        return false;
    }
}
