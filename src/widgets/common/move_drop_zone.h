#pragma once

#include "widgets/behaviour/keyboard_move.h"

#include <QList>
#include <QObject>

#include <functional>

class QMimeData;
class QWidget;

// Makes a widget a place to drop what it takes, moved rather than copied: it
// asks for the move while a drag it takes is over it, is lit from the drag's
// entry until it leaves or drops, and hands the drop over. The widget keeps
// setAcceptDrops(true) and its own look; the zone lives as its child. A zone
// that names itself is a place the keyboard moves to as well (places()).
//
//     MoveDropZone::install(this, {
//         [this](const QMimeData *mime) { return accepts(mime); },
//         [this](bool lit) { setHighlight(lit); },
//         [this](const QMimeData *mime) -> MoveDropZone::Action {
//             return [this, id = idOf(mime)] { Q_EMIT dropped(id); };
//         }});
class MoveDropZone : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;
    struct Hooks {
        // Whether a drag carrying this may end here.
        std::function<bool(const QMimeData *)> accepts;
        std::function<void(bool lit)> highlight;
        // What the drop does, run once it is accepted (it may change what
        // holds the widget); none refuses the drop, and the data goes back.
        std::function<Action(const QMimeData *)> drop;
        // The zone as the keyboard offers it to what it takes: its name
        // (KeyboardMove::Place::path) and the key of what lands there. A
        // zone without it (or with an empty path) is only a place to drop.
        std::function<KeyboardMove::Place(const QMimeData *)> place = {};
    };
    static MoveDropZone *install(QWidget *target, Hooks hooks);

    // The keyboard's counterpart of dragging `item` with `payload`: every
    // named zone of the item's window that takes the payload, in the
    // window's order, the one the item lies in as the current place; moving
    // there runs the zone's drop with the payload, as dropping it there
    // would.
    static QList<KeyboardMove::Place> places(const QWidget *item, QMimeData *payload);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    MoveDropZone(QWidget *target, Hooks hooks);

    Hooks m_hooks;
};
