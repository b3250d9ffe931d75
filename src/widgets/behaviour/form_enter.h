#pragma once

// Enter in a form of several fields sends nothing: in a dialog that holds
// more than one field (OpeningFocus::isField), Enter or Return pressed in a
// one-line field neither reports the field as submitted (QLineEdit's
// returnPressed, TextField::submitted) nor presses the dialog's default
// button, also from a drop-down or a spin box. The person sends the form
// with its button. A dialog of one field (a name, a credential to reset a
// password) still sends on Enter, as do the keys a field takes for itself:
// a new line in a text box, a picker a date field opens.
//
//     FormEnter::install();   // once, by Behaviour::install
namespace FormEnter {

// Installs the filter on the application once; later calls do nothing.
void install();

} // namespace FormEnter
