#pragma once

#include <QMargins>
#include <QRectF>

class QPainter;
class QWidget;

// The one mark of the keyboard focus, the theme's for every control: a ring
// of the brand red, 2 px wide, with a 1 px white line inside it, just off
// the control's edge (outside it where the control's parent leaves room,
// along its edge where it does not). It shows on white, on grey, on the dark
// navigation strip and around a red button alike.
//
// It shows where a person working with the keyboard needs it and nowhere
// else, as a browser's :focus-visible does:
// - the focus given by Tab, Shift+Tab or a shortcut shows it; the focus
//   given by a mouse press does not;
// - the focus moved by the program, or given back when a dialog or a popup
//   closes, shows it when the last thing the person did was a key press;
// - a key press (not a modifier alone) shows it on the control that has the
//   focus; a mouse press hides it.
//
// Every control that takes the focus gets it by its kind: buttons of every
// kind (push, tool, check, radio and the painted ones), lists, tab bars and
// any other. Fields that are written in (line edits, text boxes, spin boxes,
// date and time edits, drop-downs) keep their own outline, which shows
// their focus however it came, and popups (menus, open lists) their
// highlighted entry. A read-only field that opens a picker (PickerOpener)
// is a control. A page that scrolls (QScrollArea) is no stop of its own for
// Tab while it holds controls: Tab goes on to them, as a browser passes a
// scroller with focusable content; one without controls stays a stop (the
// arrows scroll it) and is ringed. The control Tab reaches is brought into
// view in every scrolling area around it.
//
// The ring is a widget of its own beside the control, stacked above it and
// transparent to the mouse: a control paints nothing for it. A control
// whose outline is not a rounded rectangle with corners of 8 px says so:
//
//     FocusMark::setShape(dot, FocusMark::round);                 // a circle (or a pill)
//     FocusMark::setShape(tab, 6, QMargins(2, 0, 2, 0));          // corners of 6, 2 px in at the sides
//     FocusMark::setRingAround(field->lineEdit(), fieldBox);      // the part that shows the field
//
// A control that marks a part of itself (a list, its current row) paints
// the mark there and gets no ring:
//
//     FocusMark::setPaintedByControl(list);
//     if (FocusMark::isShown(list) && index == list->currentIndex())
//         FocusMark::paintInside(*painter, rowRect, 8);
//
// Behaviour::install installs it; the theme draws it (Theme::paintFocusRing).
namespace FocusMark {

inline constexpr qreal round = -1;
// The dynamic property a field made a control carries (the style sheet
// drops its own focus outline).
inline constexpr const char *controlProperty = "focusControl";

void install();
// A field that is not written in but operated, as a button is (a read-only
// field that opens a picker): it gets the ring instead of its outline.
void setControl(QWidget *field);

void setShape(QWidget *control, qreal radius, QMargins inset = {});
// The ring goes around `around` (an ancestor of `control`, or a widget
// beside it) while `control` has the focus.
void setRingAround(QWidget *control, QWidget *around);
void setPaintedByControl(QWidget *control);
// What the ring goes around while `control` has the focus (setRingAround),
// or null when it goes around the control itself.
QWidget *ringAround(const QWidget *control);

// Whether `control` has the focus and the mark is to be seen on it.
bool isShown(const QWidget *control);
// The mark along the inside of `shape`, whose corners have `radius`.
void paintInside(QPainter &painter, const QRectF &shape, qreal radius);

// The ring while one is shown, else null.
QWidget *ring();

} // namespace FocusMark
