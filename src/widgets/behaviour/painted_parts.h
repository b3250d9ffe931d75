#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QVariant>

#include <functional>
#include <optional>

class QAbstractItemView;
class QPainter;
class QWidget;

// The keyboard of a view that paints, in its rows, parts a click acts on
// (icon buttons, a chip, a whole card): the view is one Tab stop, and one of
// its parts holds the keyboard at a time.
// - Up and Down go to the row above or below (to the same part when that
//   row has it, else to the part straight above or below); Left and Right
//   to the part before or after in the row; Home and End to the first and
//   the last part of the view. Rows without a part are passed over; the
//   ends do not wrap.
// - Enter, Return and space press the part, as a click on it does.
// - The part reached is brought into view, in the view and in every page
//   that scrolls around it; Tab comes back to the part it left.
// - A click on a part makes it the one that holds the keyboard, so the
//   focus given back when a dialog it opened closes is on it.
// - A view without any part is no Tab stop.
// The view paints the mark around the part (FocusMark::paintInside) while
// its focus is to be seen; it draws no other mark of its own:
//
//     PaintedParts::attach(view, {
//         [this](int row) { return enabledActions(row); },          // in reading order
//         [this](int row, int part) { return buttonRect(row, Action(part)); },
//         [this](int row, int part) { Q_EMIT actionTriggered(row, Action(part)); },
//     });
//     // in the delegate's paint:
//     if (PaintedParts::isMarked(option.widget, index.row(), int(action)))
//         FocusMark::paintInside(*painter, rect, 18);
//
// Keys with Ctrl, Alt or Shift are left to the view (a view may give them
// meanings of its own). Attach once the view has its model.
class PaintedParts : public QObject {
    Q_OBJECT
public:
    struct Source {
        // The parts of a row that a press acts on now, in reading order.
        std::function<QList<int>(int row)> parts;
        // Where a part lies, in the viewport's coordinates.
        std::function<QRect(int row, int part)> rect;
        // Presses the part as a click on it does.
        std::function<void(int row, int part)> press;
        // The id of the record a row shows (optional): the part that holds
        // the keyboard stays with its record when the rows are drawn anew
        // in another order (a save that sorts them again), and goes to the
        // same part of a neighbour when the record is gone (FocusReturn's
        // rule).
        std::function<QVariant(int row)> id = {};
    };
    struct Place {
        int row = -1;
        int part = -1;
        bool operator==(const Place &) const = default;
    };

    static PaintedParts *attach(QAbstractItemView *view, Source source);
    // The keys attached to `view`, or null.
    static PaintedParts *of(const QWidget *view);
    // Whether the mark of `view` is on this part and to be seen.
    static bool isMarked(const QWidget *view, int row, int part);

    // The part that holds the keyboard (whether or not its mark shows).
    std::optional<Place> current() const;
    // The id of the record whose part holds the keyboard (invalid without
    // one, or without ids).
    QVariant currentId() const { return m_currentId; }
    // Gives the keyboard to a part (when its row has it) and brings it
    // into view.
    void setCurrent(int row, int part);
    // Reads the parts again, after a change the model does not announce
    // (what the person may do).
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    PaintedParts(QAbstractItemView *view, Source source);

    int rowCount() const;
    QList<int> partsOf(int row) const;
    bool holds(const Place &place) const;
    // The nearest place that holds a part, from `place` (the same row, else
    // the rows below, else above).
    std::optional<Place> nearest(Place place) const;
    std::optional<Place> first() const;
    std::optional<Place> last() const;
    std::optional<Place> vertical(int step) const;
    std::optional<Place> horizontal(int step) const;
    void moveTo(const Place &place, bool reveal);
    // The ids of the current part's record and of the records around it
    // (after it, then before it, nearest first).
    void keepRecord();
    std::optional<Place> placeOfRecord() const;
    int rowWithId(const QVariant &id) const;
    void reveal(const Place &place);
    bool onKey(int key, Qt::KeyboardModifiers modifiers);
    void onPress(QPoint pos);

    // The view owns the keys: they go with it.
    QAbstractItemView *m_view;
    Source m_source;
    std::optional<Place> m_current;
    QVariant m_currentId;
    QList<QVariant> m_neighbours;
};
