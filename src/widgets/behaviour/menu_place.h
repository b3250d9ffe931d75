#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <optional>

class QWidget;

// Every menu (a button's, a card's "more" menu, a context menu, a sub-menu)
// lies inside the application window it opens from, as the toolkit keeps it
// inside the screen, by the toolkit's own rule: a menu asked for at the
// pointer that would leave the window opens on the other side of the
// pointer (to its left, above it), any other one moves just inside. A
// window smaller than the menu leaves it where the toolkit put it.
//
// A tool tip lies inside the application window it shows over (the
// window under the pointer, through the lists and dialogs it lies in), by
// the toolkit's rule for the screen's edges: one that would leave the
// window at its right moves in, one that would leave it at its bottom goes
// above the pointer. A tip wider or taller than the window keeps the
// toolkit's place on that axis. So the whole text of an entry cut with "…"
// shows inside the window beside it, whatever the screen around it.
//
// A menu opened from the keyboard (a key was the last thing the person
// did: space or Enter on a "more" button, the menu key) opens with its
// first entry active, so the first Enter takes it and the arrows go on
// from it; one opened by the mouse has none until the pointer is on one.
//
// One filter for the whole application (AppFilter), installed by Behaviour::install:
//
//     MenuPlace::install();
class MenuPlace : public QObject {
    Q_OBJECT
public:
    // Made by install() (AppFilter), the one of the application.
    using QObject::QObject;

    // Installs the filter on the application once; later calls do nothing.
    static void install();
    // Where a menu placed at `wanted` (global) lies inside `room`: `wanted`
    // itself where it fits; `pointer` is where it was asked for when that
    // was at the pointer.
    static QRect inside(const QRect &wanted, const QRect &room, std::optional<QPoint> pointer);
    // The application window the menu `menu` opens from (through the menus
    // it is a sub-menu of and the dialogs it lies in), or null.
    static QWidget *windowOf(const QWidget *menu);
    // Where a tool tip placed at `wanted` (global) for the pointer at
    // `pointer` lies inside `room`.
    static QRect tipInside(const QRect &wanted, const QRect &room, QPoint pointer);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Moves the tool tip `tip` inside its window where it leaves it.
    static void placeTip(QWidget *tip);

    // The last thing the person did was a key press.
    bool m_keyboard = false;
};
