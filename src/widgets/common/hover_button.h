#pragma once

#include <QAbstractButton>
#include <QEnterEvent>
#include <QKeyEvent>

// A button that paints itself and looks different under the pointer: it is
// painted again when the pointer enters or leaves it. From the keyboard it
// is pressed by space (as every button) and by Enter or Return, which a
// plain QAbstractButton leaves to its window.
class HoverButton : public QAbstractButton {
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && !(event->modifiers() & ~Qt::KeypadModifier)) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }
};
