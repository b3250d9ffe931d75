/*
 * Turns clicks and a few keys on a field into calls of the open and clear callbacks. Buttons
 * report their click by signal, other fields through the mouse release seen in eventFilter(). The
 * same two key tests, opensPicker() and clearsField(), serve the shortcut override and the key
 * press after it, so a key claimed from the shortcuts is also acted on.
 */
#include "widgets/behaviour/picker_opener.h"

#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/opening_focus.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

// `open` is called without a test and must not be empty; an empty `clear` marks a field that
// cannot be emptied.
PickerOpener::PickerOpener(QWidget *field, std::function<void()> open, std::function<void()> clear)
    : QObject(field), m_open(std::move(open)), m_clear(std::move(clear))
{
    auto *button = qobject_cast<QAbstractButton *>(field);
    m_button = button != nullptr;
    // The signal covers both the mouse and space on a button, so the filter leaves these two
    // alone.
    if (button)
        connect(button, &QAbstractButton::clicked, this, [this] { m_open(); });
    field->setCursor(Qt::PointingHandCursor);
    if (qobject_cast<QLineEdit *>(field))
        FocusMark::setControl(field);
    OpeningFocus::setField(field);
    field->installEventFilter(this);
}

PickerOpener *PickerOpener::attach(QWidget *field, std::function<void()> open, std::function<void()> clear)
{
    return new PickerOpener(field, std::move(open), std::move(clear));
}

// Modifiers must match exactly: Alt+Down opens, while Down alone or Shift+Space does not. The
// keypad flag is dropped first, so the keypad's Enter counts.
bool PickerOpener::opensPicker(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held = modifiers & ~Qt::KeypadModifier;
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F4:
        return held == Qt::NoModifier;
    case Qt::Key_Down:
        return held == Qt::AltModifier;
    default:
        return false;
    }
}

bool PickerOpener::clearsField(int key, Qt::KeyboardModifiers modifiers)
{
    return (key == Qt::Key_Delete || key == Qt::Key_Backspace) && (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool PickerOpener::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Without a clear step, Delete and Backspace open nothing either and go on to the field.
        if (m_clear && clearsField(key->key(), key->modifiers())) {
            m_clear();
            return true;
        }
        // A button clicks on space by itself.
        if (!opensPicker(key->key(), key->modifiers()) || (m_button && key->key() == Qt::Key_Space))
            return false;
        m_open();
        return true;
    }
    case QEvent::ShortcutOverride: {
        // Enter is the picker's, before any shortcut or default button, and
        // Delete the optional field's.
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool clears = m_clear && clearsField(key->key(), key->modifiers());
        // Has to agree with the key press case above: a key claimed here but not handled there
        // would be lost to the window's shortcuts. Space on a button is left out of both, or it
        // would open the picker twice.
        if (clears || (opensPicker(key->key(), key->modifiers()) && !(m_button && key->key() == Qt::Key_Space))) {
            event->accept();
            return true;
        }
        return false;
    }
    case QEvent::MouseButtonRelease:
        // Anywhere in a field (a button has its click).
        if (!m_button && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
            m_open();
        return false;
    default:
        return false;
    }
}
