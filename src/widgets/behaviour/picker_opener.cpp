#include "widgets/behaviour/picker_opener.h"

#include "widgets/behaviour/focus_mark.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

PickerOpener::PickerOpener(QWidget *field, std::function<void()> open) : QObject(field), m_open(std::move(open))
{
    auto *button = qobject_cast<QAbstractButton *>(field);
    m_button = button != nullptr;
    if (button)
        connect(button, &QAbstractButton::clicked, this, [this] { m_open(); });
    field->setCursor(Qt::PointingHandCursor);
    if (qobject_cast<QLineEdit *>(field))
        FocusMark::setControl(field);
    field->installEventFilter(this);
}

PickerOpener *PickerOpener::attach(QWidget *field, std::function<void()> open)
{
    return new PickerOpener(field, std::move(open));
}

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

bool PickerOpener::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A button clicks on space by itself.
        if (!opensPicker(key->key(), key->modifiers()) || (m_button && key->key() == Qt::Key_Space))
            return false;
        m_open();
        return true;
    }
    case QEvent::ShortcutOverride: {
        // Enter is the picker's, before any shortcut or default button.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (opensPicker(key->key(), key->modifiers()) && !(m_button && key->key() == Qt::Key_Space)) {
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
