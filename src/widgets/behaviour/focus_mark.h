#pragma once

#include <QMargins>
#include <QRectF>

class QAbstractScrollArea;
class QPainter;
class QRect;
class QWidget;

// The one mark of the keyboard focus, the theme's for every control: a ring
// of the brand red, 2 px wide, with a 1 px white line inside it, just off
// the control's edge, clear of the text beside it and in it (RingPlace: it
// keeps off text shown whole and a red border, and goes inside the edge on
// a side where a neighbour or the end of the page leaves no room). It shows
// on white, on grey, on the dark navigation strip and around a red button
// alike.
//
// It shows where a person working with the keyboard needs it and nowhere
// else, as a browser's :focus-visible does, decided by what the person did
// last and never by the reason Qt gives for a focus move (Qt moves the
// focus "by Tab" by itself when the control that had it is hidden,
// disabled or deleted):
// - a key press (not a modifier alone) shows it on the control that has
//   the focus, and every later move of the focus (by Tab, by a shortcut,
//   by the program, given back by a closing dialog) shows it;
// - a mouse press hides it, and the moves after it show nothing, whatever
//   their reason;
// - back in a window from a dialog or a menu, a control the pointer left
//   meanwhile loses its hover look (an icon button's grey box) at once,
//   not at the pointer's next pass over it.
//
// Every Tab stop gets it by its kind: buttons of every kind (push, tool,
// check, radio and the painted ones), lists, tab bars and any other. Fields
// that are written in (line edits, text boxes, spin boxes, date and time
// edits, drop-downs) keep their own outline, which shows their focus however
// it came, unless their own style sheet draws their frame and says nothing
// of the focus (a search field without a border): those get the ring.
// Popups (menus, open lists) keep their highlighted entry. A read-only
// field that opens a picker (PickerOpener) is a control. A widget that is
// no Tab stop (the focus parked on it, a scrolling page that Tab passes,
// see TabChain) gets no ring. A list that marks nothing itself gets it
// round its current row, a tab bar round its current tab, never round the
// whole list or bar. A round ring goes
// round the corners of a button that holds a badge in one. The control Tab
// reaches (and the one the keyboard is given back to, FocusReturn) is
// brought into view
// in every scrolling area around it, clear of the controls floating over
// that area (a floating add button in its corner).
//
// The ring is a widget of its own beside the control, stacked above it and
// transparent to the mouse: a control paints nothing for it. It follows the
// corners the control's own style sheet gives it (`border-radius`: half the
// side makes a round button's ring round). A control whose outline is not
// a rounded rectangle with corners of 8 px otherwise says so:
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

// Scrolls `area` on until no control floating over it (a floating add
// button in its corner) covers `part` of `control` (in the control's
// coordinates), as far as the area scrolls; Tab does so for the control it
// reaches, a view whose parts take the keys for the part they reach.
void clearOfFloating(QAbstractScrollArea *area, QWidget *control, const QRect &part);

// `control` brought into view in every scrolling area around it, clear of
// the controls floating over them: what Tab does for the control it
// reaches, and what the keyboard given back to a control does (FocusReturn).
void bringIntoView(QWidget *control);

// The ring while one is shown, else null.
QWidget *ring();

} // namespace FocusMark
