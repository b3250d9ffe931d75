#pragma once

class QAbstractButton;

// Enter and Return press the button that has the keyboard focus, as space
// does, whatever kind of button it is (tool buttons, push buttons outside a
// dialog, buttons that paint themselves): Qt leaves those keys to the
// button's window, where a dialog would press its default button instead of
// the focused one. A button that takes the keys itself keeps them (a push
// button in a dialog, which is its default while it has the focus; a button
// that handles Enter on its own): the rule acts only on a key the button let
// go. A button with a menu that opens when pressed opens it. A held key
// presses once. Check boxes and radio buttons are left alone: Enter in a
// form sends the form.
//
// Behaviour::install installs it.
namespace ButtonKeys {

void install();

// Whether Enter on `button` is this rule's to handle.
bool pressesOnEnter(const QAbstractButton *button);

} // namespace ButtonKeys
