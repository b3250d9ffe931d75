#pragma once

class QAction;
class QLineEdit;

// Two keyboard rules of texts, for every screen and dialog:
//
// - A search field (a line edit with a clear button: Qt's own, or an action
//   of its own given here) that holds text is cleared by Escape, as a click
//   on its clear button clears it (the button itself is no Tab stop); no
//   shortcut and no dialog takes that Escape. An empty one leaves Escape to
//   its window: a dialog closes.
// - A text shown for the person to copy (a label whose text the keyboard
//   may select, Qt::TextSelectableByKeyboard) is a Tab stop; reached by the
//   keyboard, its whole text is selected, so Ctrl+C copies it.
//
//     TextKeys::install();                      // once, by Behaviour::install
//     TextKeys::setClearAction(search, clear);  // a search field that draws its own clear button
namespace TextKeys {

// Installs the filter on the application once; later calls do nothing.
void install();

// `clear` (an action of `field`) is what clears the field.
void setClearAction(QLineEdit *field, QAction *clear);

} // namespace TextKeys
