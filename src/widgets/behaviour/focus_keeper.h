#pragma once

#include <QObject>

class QDialog;
class QWidget;

// Where the keyboard goes around the dialogs that hold a window: the modal
// ones and those that dim the window they open over (a dialog a press
// outside closes blocks nothing, but the person sees the window as blocked).
//
// - A dialog that closes gives the keyboard back: its window is activated
//   again with the focus on the control that had it when the dialog opened
//   (the button that opened it, the field of the form below), or, when that
//   control is gone or hidden, on what FocusReturn finds for it (the same
//   record's control in a list drawn anew, a neighbour's), else on the
//   window's first control. An inner
//   dialog (a date picker, a picture over the carousel) gives it back to the
//   dialog that opened it. Without a window manager nothing else would:
//   the window system leaves the keyboard nowhere.
// - A window activated while a dialog holds it (a click on the dimmed
//   window, its title bar or its maximise button under a window manager, or
//   the inner dialog over it closing) hands the activation on to the top
//   dialog, so Esc, Tab and typing still reach the dialog.
//
// One filter for the whole application (AppFilter), installed by Behaviour::install:
//
//     FocusKeeper::install();
namespace FocusKeeper {

// Installs the filter on the application once; later calls do nothing.
void install();

// The first control of `within` that Tab visits (`within` itself or one
// inside it): visible, enabled and taking the focus by Tab; null when there
// is none.
QWidget *firstControl(QWidget *within);

// Whether `dialog` holds the window it opens over: it is modal, or it dims
// that window.
bool holdsWindow(const QDialog *dialog);

} // namespace FocusKeeper
