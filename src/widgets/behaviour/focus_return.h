#pragma once

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QVariant>

#include <functional>

class QWidget;

// Where the keyboard goes back to, in one place for everything that gives
// it back: a dialog that closes (FocusKeeper), a screen that leaves the
// stack (Navigator), a load view whose page shows again (LoadStateView), and
// a list drawn anew after a save or a delete.
//
// A control is known by itself while it lives, and by its place in a list
// of records: the list marks each record's widget with the record's id, and
// a control inside it is "that record's control" (the one of the same
// object name, else at the same place among the record's stops). A list
// drawn anew (a reload after the person's own save) has new widgets for the
// same records; the place finds them:
// - the control itself, while it is there and takes the keyboard;
// - else the same record's control in the list;
// - else that control of the record's neighbour (the next record, else the
//   one before it, as the list showed them), when the record is gone;
// - else, for a record inside another (a time slot in its weekday), the
//   outer record's stop nearest to where the control was;
// - else the list's stop nearest to where the record's control was.
// A control outside any record that is gone stands for nothing (the caller
// gives the keyboard to the first control of what it returns to).
//
// A list's reload carries it by the same rule: when the focus has to leave
// a record's control because the list takes its widgets away (TabChain::park,
// which clearLayout, KeepPlace and a hidden page go through), the list is
// marked with that place; once the list holds records again (the turn
// after they were added), the focus goes to the place found, unless the
// person has put it on another control meanwhile. The focus given back
// shows its ring when the keyboard did what led there (FocusMark).
//
//     FocusReturn::setRecord(card, user.id);            // each record's widget
//     const FocusReturn::Place place = FocusReturn::placeOf(opener);
//     ...
//     FocusReturn::giveBack(place, screen);             // when what it opened closes
namespace FocusReturn {

// Marks `record` (a card, a row of a list of widgets) as showing the record
// `id`; its parent widget is the list.
void setRecord(QWidget *record, const QVariant &id);
// The record `widget` lies in (itself or an ancestor), or null.
QWidget *recordOf(const QWidget *widget);

struct Place {
    QPointer<QWidget> control;
    QPointer<QWidget> list;       // the record's list, or a widget around it that stays while it is drawn anew
    QString kind;                 // the record widget's object name
    QVariant id;                  // the record's, invalid outside a list
    QString part;                 // the control's object name in its record
    int partIndex = -1;           // its place among the record's stops
    int listIndex = -1;           // its place among the list's stops
    QList<QVariant> neighbours;   // the records after it, then those before it (nearest first)
    QString outerKind;            // the record around the record, if any
    QVariant outerId;
    int outerIndex = -1;          // the control's place among that one's stops
    // The widgets around the list, nearest first: the records are looked
    // for in the first still there when the list itself was made anew.
    QList<QPointer<QWidget>> around;
    QRect rect;                   // where the control was, in the first of `around` (else the list)

    bool isNull() const { return !control && !list; }
};

// The place of `control`, to find it or its stand-in later.
Place placeOf(QWidget *control);

// The control the place stands for now (see above), shown and enabled, or
// null; with `within`, only one inside it.
QWidget *find(const Place &place, const QWidget *within = nullptr);

// Where the keyboard goes back to: what `place` finds; while the list it
// lies in is being drawn anew, the place the focus waits at there (the list
// puts it on the record once drawn); else the first control of `within`.
// Null when `within` has no control either.
QWidget *target(const Place &place, QWidget *within);

// Gives the focus to target(place, within), or to `within` itself when it
// has no control. True when `place` was found.
bool giveBack(const Place &place, QWidget *within);

// Gives `control` the focus, brought into view when the ring shows on it.
void focusOn(QWidget *control);

// Marks `list` before it is drawn anew, when the focus of its window lies in
// one of its records (a list that drops its widgets without parking the
// focus says so itself).
void markReload(QWidget *list);

// `list` has been drawn anew: the focus marked in it goes to its record
// now rather than on the next turn.
void drawn(QWidget *list);

// Called by TabChain::park: the focus leaves `focused` for `holder` because
// a part around it goes; a record's control marks its list (or `holder`,
// when the list itself goes).
void leaving(QWidget *focused, QWidget *holder);

// Whether a list inside `within` is still being drawn, a few records per
// turn: its record may come later. Set once by what draws lists so.
void setStillDrawing(std::function<bool(const QWidget *within)> check);

} // namespace FocusReturn
