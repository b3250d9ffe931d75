#pragma once

#include <QObject>

#include <functional>

class QWidget;

// A widget that is no button but acts when clicked (a card, a row, a tile)
// acts from the keyboard alike: it is a stop of the Tab order, the focus
// ring goes round its outline, and Enter, Return and space do what a click
// does, once for each press (a held key does not repeat it). The keys are
// the target's while it has the focus: Enter does not go on to press a
// dialog's default button.
//
//     TapTarget::attach(card, [this] { open(); });          // a left click on it does too
//     TapTarget::attach(card, [this] { open(); }, 12);      // its corners are of 12 px
//     TapTarget::attachKeys(chip, [this] { remove(); });    // the widget takes its clicks itself
//
// With `attach`, a left press and release on the target (on a part of it
// that does not take the mouse itself, as its labels) is the click; a press
// on a button inside it is that button's.
class TapTarget : public QObject {
public:
    using Tap = std::function<void()>;

    static TapTarget *attach(QWidget *target, Tap tap, qreal radius = 8);
    static TapTarget *attachKeys(QWidget *target, Tap tap, qreal radius = 8);

    // Whether `key` (with its modifiers) taps a target.
    static bool taps(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TapTarget(QWidget *target, Tap tap, qreal radius, bool mouse);

    QWidget *m_target;
    Tap m_tap;
    bool m_mouse;
    bool m_pressed = false;
};
