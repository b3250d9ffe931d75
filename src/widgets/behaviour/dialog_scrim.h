#pragma once

#include <QObject>

class QDialog;
class QWidget;

// The window below an open modal dialog, dimmed: a cover of black at 54 %
// over the whole window the dialog is opened over (its parent's window),
// following that window's size, there while the dialog is shown and gone
// when it hides or is destroyed. It stays over everything in that window:
// what raises itself there later (the floating elements' layer following
// a resize) goes back under it, and only what is made for the dialog after
// it (its press barrier) lies over it.
//
//     DialogScrim::cover(this);   // a dialog's showEvent
//
// Every modal dialog dims its window. The application's own frameless
// dialogs (RoundedDialog) cover theirs when shown. The filter install()
// puts on the application covers the rest, the modal dialogs the window
// system frames (the toolkit's message, file and print dialogs, the PDF
// preview), and draws their edge, a one-pixel line along the dialog's
// border: without a window manager nothing else shows where such a
// dialog ends. Behaviour::install installs it.
namespace DialogScrim {

// Dims the window `dialog` is opened over; the cover already there for it
// when it has one. Null for a dialog without a parent.
QWidget *cover(QDialog *dialog);
// The cover dimming the window below `dialog`, or null.
QWidget *of(const QDialog *dialog);
// The edge drawn along a framed modal dialog's border, or null.
QWidget *edgeOf(const QDialog *dialog);
// Installs the filter on the application once; later calls do nothing.
void install();

} // namespace DialogScrim
