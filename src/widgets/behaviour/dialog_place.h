#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// Where a dialog lies: inside the application window it belongs to,
// centred over the window it opens over, never larger than the first.
//
//     DialogPlace::install();   // the theme does it once
//
// The application's window is the one below a dialog and below every
// dialog under it (a file dialog opened from the PDF preview belongs to the
// main window). A dialog may use that window's area less a margin of
// `margin` on each side, its frame included where the window system draws
// one; it is centred over the window it opens over (its parent's window)
// and then moved inside the application's window where it fits.
//
// The filter install() puts on the application does this for every dialog
// the window system frames (the PDF preview, the toolkit's file, print and
// message dialogs): when shown, the dialog is sized to what it asked for
// then, within the room, no smaller than its own minimum, and centred; it
// is placed again whenever the application's window or the window below it
// is resized or moved, and once the window system has put its frame around
// it. The application's frameless dialogs (RoundedDialog) size and place
// themselves by the same room and centre.
//
// Every dialog, framed or not, is raised and made the active window once it
// is shown, so it never opens behind its window, whatever the window system.
namespace DialogPlace {

inline constexpr int margin = 24;

// The application window `widget` belongs to: its own window, or, for a
// dialog, the first window below it that is not a dialog. Null for null.
QWidget *applicationWindow(const QWidget *widget);
// The area (global coordinates) a dialog over `dialog`'s window may take,
// frame included: the application window's area less `margin` on each side
// (the screen's available area without a window).
QRect room(const QWidget *dialog);
// The top-left corner (global, frame included) of a frame of `frameSize`
// centred over the window `dialog` opens over and kept inside the
// application's window (above the room a message keeps free); a frame
// larger than the window is centred on it.
QPoint centredCorner(const QWidget *dialog, QSize frameSize);
// Sizes a framed dialog to `wanted` within the room (frame included), no
// smaller than its minimum size, and centres it.
void fit(QWidget *dialog, QSize wanted);
// Keeps the lowest `height` pixels of the room of `dialog` free (a message
// about the dialog stands there, SnackBar) and places the dialog again,
// higher or shorter; 0 gives the room back. A dialog that places itself
// otherwise than by the room (a share of its window) keeps its area, so the
// window below never shows through where it was, and ends its content above
// the room kept free (bottomKeptFree() pixels of the room).
void keepBottomFree(QWidget *dialog, int height);
int bottomKeptFree(const QWidget *dialog);
// Raises `window` above the others and makes it the active window. The
// offscreen platform (the test runs) has no stacking order: there the window
// is only activated, which is all it can be.
void bringToFront(QWidget *window);
// Installs the application filter once; later calls do nothing.
void install();

} // namespace DialogPlace
