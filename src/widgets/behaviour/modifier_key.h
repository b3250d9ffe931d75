#pragma once

#include <Qt>

// A key that only modifies others (Shift, Ctrl, Alt, the locks): pressed
// alone it is no act of its own, neither a key the person types nor one
// that picks or leaves a control.
//
//     if (!isModifierKey(event->key())) keyboard = true;
inline bool isModifierKey(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
        return true;
    default:
        return false;
    }
}
