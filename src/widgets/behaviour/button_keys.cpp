#include "widgets/behaviour/button_keys.h"

#include "widgets/behaviour/app_filter.h"
#include "widgets/behaviour/activation_keys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace {

// The focused button Enter is this rule's for, or null.
QAbstractButton *focusedButton()
{
    auto *button = qobject_cast<QAbstractButton *>(QApplication::focusWidget());
    return button && ButtonKeys::pressesOnEnter(button) ? button : nullptr;
}

void press(QAbstractButton *button)
{
    // What a press opens, Enter opens; nothing is clicked after it.
    if (auto *tool = qobject_cast<QToolButton *>(button);
        tool && tool->menu() && tool->popupMode() == QToolButton::InstantPopup) {
        tool->showMenu();
        return;
    }
    if (auto *push = qobject_cast<QPushButton *>(button); push && push->menu()) {
        push->showMenu();
        return;
    }
    button->click();
}

// Enter goes first to the focused button. A button that does not take it
// lets it go up to its parents, on its way to the window: the first of
// them to see it is where the rule presses the button instead.
class ButtonKeysFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (!ActivationKeys::isEnter(key))
            return false;
        QAbstractButton *button = focusedButton();
        if (!button)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // No shortcut of the window takes the key from the button.
            if (watched != button)
                return false;
            event->accept();
            return true;
        }
        if (watched == button) {
            m_given = key;
            m_givenAt = key->timestamp();
            return false;
        }
        if (key != m_given || key->timestamp() != m_givenAt || !watched->isWidgetType()
            || !static_cast<QWidget *>(watched)->isAncestorOf(button))
            return false;
        m_given = nullptr;
        if (!key->isAutoRepeat())
            press(button);
        key->accept();
        return true;
    }

private:
    const QKeyEvent *m_given = nullptr;   // the key the focused button was given
    quint64 m_givenAt = 0;
};

} // namespace

namespace ButtonKeys {

void install() { AppFilter::install<ButtonKeysFilter>(); }

bool pressesOnEnter(const QAbstractButton *button)
{
    return button && button->isEnabled() && !qobject_cast<const QCheckBox *>(button)
           && !qobject_cast<const QRadioButton *>(button);
}

} // namespace ButtonKeys
