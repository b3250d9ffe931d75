#pragma once

#include <QObject>

#include <functional>

class QWidget;

// How a field that shows a chosen value opens its picker (a date field, a
// time box, a button that stands for a date): a click anywhere in it and,
// while it has the keyboard focus, space, Enter, Alt+Down or F4, the keys a
// drop-down opens its list with. The keys are the picker's: Enter does not
// go on to press the dialog's default button.
//
//     PickerOpener::attach(dateEdit, [this] { pickDate(); });   // a read-only line edit
//     PickerOpener::attach(timeBox, [this] { pickTime(); });    // a button: its click opens it too
//
// A read-only line edit opened so is a control (FocusMark::setControl): the
// keyboard focus shows on it as on a button, a mouse click leaves no mark.
// Such a field is a field of its form (OpeningFocus::setField): a form opens
// with the keyboard on it when it comes first.
//
// A field whose value may be absent (an optional date or time) is given the
// step that empties it: Delete or Backspace, while it has the keyboard
// focus, runs it, as they empty a line the person writes in.
//
//     PickerOpener::attach(breakStart, [this] { pickTime(); }, [this] { clearTime(); });
class PickerOpener : public QObject {
public:
    static PickerOpener *attach(QWidget *field, std::function<void()> open, std::function<void()> clear = {});

    // Whether `key` (with its modifiers) opens a picker.
    static bool opensPicker(int key, Qt::KeyboardModifiers modifiers);
    // Whether `key` (with its modifiers) empties an optional field.
    static bool clearsField(int key, Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PickerOpener(QWidget *field, std::function<void()> open, std::function<void()> clear);

    std::function<void()> m_open;
    std::function<void()> m_clear;
    bool m_button = false;
};
