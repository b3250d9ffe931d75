#pragma once

#include "platform/icon_font.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QAction;
class QKeyEvent;
class QMenu;
class QWidget;

// What the mouse does by dragging, the keyboard does too, with the same
// request. An item that can be dragged to another place says where it can
// go; the keyboard then moves it:
// - one place along its list: Ctrl with an arrow key, while the focus is on
//   the item or a control inside it, and the entries "Mover para cima",
//   "Mover para baixo" ("… para a esquerda", "… para a direita") of its menu;
// - to a named place (a cell of a grid, a column): the entry "Mover para"
//   of its menu, with the places in sub-menus (one level per part of their
//   names, a level every place shares left out).
// The menu key and Shift+F10 open the item's menu: its own (setMenu), or
// one with its moves alone. A move runs what the drop of a drag runs, and
// the focus stays on the item: on the same widget when its host only places
// it anew, or, when the host draws its items anew, on the new widget with
// the key the item carries there, as soon as that widget is shown. The item
// is brought into view in every scrolling area around it as it settles:
// out of the area's middle half (its edges may lie under a floating
// button), to the middle.
//
//     auto *movable = KeyboardMove::Movable::install(row, QString::number(id));
//     movable->setSteps({KeyboardMove::Step::Up, KeyboardMove::Step::Down},
//                       [list, row](KeyboardMove::Step step) { return canMove(row, step); },
//                       [list, row](KeyboardMove::Step step) { move(row, step); });
//     movable->setPlaces([chip] { return MoveDropZone::places(chip, chip->createMimeData()); });
//
// A menu of the item's own (the "Editar" / "Excluir" menu) adds its moves
// through addEntries(); EditDeleteMenu does so by itself for the item its
// button lies in. Lists that paint their items rather than hold widgets use
// the texts, keys and the places' sub-menus below without a Movable.
namespace KeyboardMove {

enum class Step { Up, Down, Left, Right };

// "Mover para cima", "Mover para baixo", "Mover para a esquerda",
// "Mover para a direita".
QString stepText(Step step);
// Ctrl+Up, Ctrl+Down, Ctrl+Left, Ctrl+Right.
QKeySequence stepKeys(Step step);
IconFont::Glyph stepGlyph(Step step);
// The step a key press asks for (Ctrl and an arrow, nothing else held).
std::optional<Step> stepOf(const QKeyEvent *event);
// Whether a key press asks for the focused item's menu (the menu key,
// Shift+F10).
bool isMenuKey(const QKeyEvent *event);
// "Mover para": the entry over the named places.
QString placesText();
// The data of a step's menu entry ("moveUp", "moveDown", "moveLeft",
// "moveRight").
QString entryValue(Step step);

// A place an item can be moved to.
struct Place {
    // Its name as the menu shows it, outermost level first
    // ({"Unidade Centro", "Terça", "07:00 - 13:00"}).
    QStringList path;
    // The key of the item once it is there; empty: the key it has.
    QString key;
    std::function<void()> run;
    // Where the item is now: shown among the others, not to be chosen.
    bool current = false;
};

// Adds "Mover para" over `places` to `menu` (nothing without a place to
// go); each entry hands its place to `choose`, the current place's entry is
// shown disabled. Sub-menus come in the order of their first place. They
// belong to `menu`.
QMenu *addPlaces(QMenu *menu, const QList<Place> &places, const std::function<void(const Place &)> &choose);

class Movable : public QObject {
    Q_OBJECT
public:
    using Steps = QList<Step>;
    // Makes `item` movable by the keyboard (the same object when it is one
    // already). `key` names the item among its host's items: the host that
    // draws them anew gives the focus back by it.
    static Movable *install(QWidget *item, const QString &key);
    // The movable item that holds `widget` (itself or an ancestor), or null.
    static Movable *of(const QWidget *widget);

    QWidget *item() const { return m_item; }
    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }

    // One place at a time: Ctrl+<arrow> for each of `steps`, and its entry,
    // while `can` allows it; `run` moves the item as a drop would.
    void setSteps(Steps steps, std::function<bool(Step)> can, std::function<void(Step)> run);
    // The named places, asked for each time a menu is opened.
    void setPlaces(std::function<QList<Place>()> places);
    // What the menu key opens instead of the moves alone: the item's own
    // menu (which adds the moves through addEntries()).
    void setMenu(std::function<void()> open);

    bool canStep(Step step) const;
    // The keyboard's moves (a step not allowed does nothing).
    void step(Step step);
    void moveTo(const Place &place);

    // The moves allowed now as entries of `menu`, each added by `add`
    // (menu->addAction by default) and run when triggered; then "Mover
    // para" over the places. Gives how many were added.
    using AddEntry = std::function<QAction *(QMenu *menu, Step step)>;
    int addEntries(QMenu *menu, const AddEntry &add = {});
    // The menu the menu key opens (null when the item has its own menu or
    // no move to offer).
    QMenu *openMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Movable(QWidget *item, const QString &key);
    // Runs a move and keeps the focus on the item (`key`: the key it will
    // carry).
    void perform(const std::function<void()> &run, const QString &key);
    // A widget carrying the key a move is waiting for was shown.
    void takeOver();

    QPointer<QWidget> m_item;
    QString m_key;
    Steps m_steps;
    std::function<bool(Step)> m_can;
    std::function<void(Step)> m_run;
    std::function<QList<Place>()> m_places;
    std::function<void()> m_menu;
};

} // namespace KeyboardMove
