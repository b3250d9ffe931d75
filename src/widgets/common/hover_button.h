#pragma once

#include <QAbstractButton>
#include <QEnterEvent>

// A button that paints itself and looks different under the pointer: it is
// painted again when the pointer enters or leaves it. (Space and Enter press
// it as every button, ButtonKeys.)
class HoverButton : public QAbstractButton {
    Q_OBJECT
public:
    using QAbstractButton::QAbstractButton;

protected:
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
