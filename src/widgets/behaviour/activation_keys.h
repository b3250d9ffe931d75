#pragma once

#include <QKeyEvent>

// The keys that press what has the keyboard, as the behaviours read them:
// Enter (the main one or the keypad's) and space, without a modifier (the
// keypad's own flag aside).
namespace ActivationKeys {

inline bool plain(Qt::KeyboardModifiers modifiers) { return !(modifiers & ~Qt::KeypadModifier); }

inline bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// Enter without a modifier.
inline bool isEnter(const QKeyEvent *key) { return isEnterKey(key->key()) && plain(key->modifiers()); }

// Enter or space without a modifier: what a click would do.
inline bool presses(int key, Qt::KeyboardModifiers modifiers)
{
    return plain(modifiers) && (isEnterKey(key) || key == Qt::Key_Space);
}

} // namespace ActivationKeys
