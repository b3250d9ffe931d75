#pragma once

class QWidget;

// Where the keyboard goes when a dialog, a sheet or a full-window page
// opens, whatever it is built on: one rule for all of them.
//
// - It lands in the first field: the first input control in the Tab order
//   (TabChain's, the order the window is drawn in: a line edit, a text box,
//   a drop-down, a spin box, a field that opens a picker), so what the
//   person types at once lands there. A field filled
//   in for editing gets the caret at its end and its text is not selected:
//   the first key goes on from the text instead of replacing it.
// - Without a field, a dialog's first control in the Tab order; never a
//   control that leaves (the header's close button: a space there would
//   close and lose what was typed) or whose press cannot be undone, and
//   never a page that scrolls while it holds controls. Without any control,
//   the dialog itself holds it.
// - A page (a full-window screen) opens in its first field written in (its
//   search, its form's first field) or drop-down that asks for its choice
//   by the placeholder it shows ("Selecione a Unidade"); its other
//   drop-downs and pickers filter what it shows, and the arrows there would
//   change it. Without such a field the page itself holds the keyboard, as
//   a browser's new page does: a space presses nothing (a switch,
//   "Iniciar"), the first Tab goes to its first control.
// - A button that adds a field (an option to a poll) puts the keyboard in
//   it: a field shown in its window after the person pressed the button, by
//   a key or the pointer, while the button still holds the keyboard and
//   before the next key or press, takes it. A button that opened a page or
//   a dialog added nothing: what shows there follows the new page's rule.
// - Fields that arrive later (a list loaded, a form built when shown) take
//   it while nothing else holds it: while it is still where the rule put it
//   and the person has pressed no key or button since, or while it is
//   nowhere (on the dialog or page itself, or on a control that went away).
//
// Dialogs (every QDialog but Qt's own, which choose for themselves) follow
// it by the filter `install` puts on the application; a page follows it
// when its holder shows it:
//
//     OpeningFocus::install();                  // once, by Behaviour::install
//     OpeningFocus::open(screen);               // the navigator, a new screen on top
//     OpeningFocus::setNeverFirst(closeButton); // a frame's close button or back arrow
//     OpeningFocus::setField(pickerBox);        // a control that holds a value
//     OpeningFocus::preferEmptyField(form);     // the sign-in: the password under a remembered e-mail
//     OpeningFocus::openOnItself(dashboard);    // a page whose fields are its sections' own
namespace OpeningFocus {

// Installs the filter on the application once; later calls do nothing.
void install();

// `page` has just been shown in its window: the keyboard goes where the
// rule says, and fields that arrive later in it take it as in a dialog.
void open(QWidget *page);

// A control never given the keyboard on opening: one that closes or leaves
// its dialog or page (a close button, a back arrow), or one whose press
// cannot be undone (a deletion that asks nothing more).
void setNeverFirst(QWidget *control);

// A control that holds a value the person chooses (a box that opens a
// checklist, a button that stands for a date or a time) counts as a field.
void setField(QWidget *control);

// Within `form`, the first empty field takes the keyboard instead of the
// first field (the sign-in: the password under a remembered credential);
// when every field is filled, the first field.
void preferEmptyField(QWidget *form);

// `page` opens with the keyboard on itself whatever fields it holds: the
// dashboard, whose fields belong to its sections (a chart's filter, the
// assistant's question), none of them the page's first.
void openOnItself(QWidget *page);

// Whether `widget` is a field: an input control, or a control set as one.
bool isField(const QWidget *widget);

// The control the rule gives the keyboard to within `within` (a dialog, or
// a page when `within` is no window): null when the dialog holds no
// control, or the page no field written in.
QWidget *choose(QWidget *within);

} // namespace OpeningFocus
