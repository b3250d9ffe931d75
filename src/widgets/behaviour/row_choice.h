#pragma once

#include <QObject>
#include <QPointer>
#include <QList>
#include <QRect>

#include <functional>

class QAbstractItemView;
class QLineEdit;
class QModelIndex;
class QPainter;
class QRectF;
class QStyleOptionViewItem;

// A list whose rows are chosen, as the chat's contacts or the doctor cards
// are, from the mouse and from the keyboard alike: a click on a row chooses
// it, and so do Enter, Return and space on the current row; the arrows,
// Home, End and the page keys move the current row (the list's own keys).
// The list is one stop of the Tab order. The search field above the list
// leads into it: Down gives the list the focus at its first row, Enter there
// chooses the first row, and Tab goes on to the list.
//
//     RowChoice::attach(list, [this](const QModelIndex &row) { open(row); }, search);
//
// A row may hold buttons that its delegate paints (a card's menu, an
// entry's edit and delete): they are the stops after their row, in the
// order given. Tab goes from the current row to its buttons one by one, and
// from the last one out of the list; Shift+Tab goes back (and into the list
// at the current row's last stop); Enter or space presses the button, and
// any other key of the list's goes back to the row. A list whose rows are
// not chosen (no `choose`) has only the buttons as stops.
//
//     choice->setRowButtons([this](const QModelIndex &row) { return QList<QRect>{menuRect(row)}; },
//                           [this](const QModelIndex &row, int button, const QRect &at) { openMenu(row, at); });
//
// While the list has the keyboard focus and it is to be seen (FocusMark),
// the current row (a table's current cell), or its button, carries the
// theme's mark, which the row's delegate paints last (around the row's
// shape, inside it; a button in the cell that holds it):
//
//     RowChoice::paintMark(*painter, option, index);                  // the row's rectangle
//     RowChoice::paintMark(*painter, option, index, cardShape, 12);   // a card drawn inside it
//
// A list drawn by Qt's plain delegate (a QListWidget's rows of icon and
// text) is given one that paints the mark on the row's rectangle.
class RowChoice : public QObject {
public:
    using Choose = std::function<void(const QModelIndex &row)>;
    // Where a row's buttons lie in the list's viewport (empty ones are none).
    using Buttons = std::function<QList<QRect>(const QModelIndex &row)>;
    // `at`: the button, in the list's viewport.
    using Press = std::function<void(const QModelIndex &row, int button, const QRect &at)>;

    static RowChoice *attach(QAbstractItemView *list, Choose choose, QLineEdit *search = nullptr);
    // The keys alone, for a list that takes its clicks itself (a click on a
    // part of a row does what the keys do on the whole row).
    static RowChoice *attachKeys(QAbstractItemView *list, Choose choose);
    // The choice attached to `list`, or null.
    static RowChoice *of(const QAbstractItemView *list);

    void setRowButtons(Buttons buttons, Press press);
    // The button of the current row the keyboard is on; -1: the row itself.
    int button() const { return m_button; }

    // The focus mark inside `shape` (corners of `radius`), or round the
    // row's button, when `index` is the current row of a list whose focus
    // is to be seen.
    static void paintMark(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index);
    static void paintMark(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                          const QRectF &shape, qreal radius);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RowChoice(QAbstractItemView *list, Choose choose, QLineEdit *search, bool clicks);
    void chooseRow(const QModelIndex &row);
    QModelIndex firstRow() const;
    // The current row's stops: -1 for the row itself, then its buttons.
    QList<int> stopsOf(const QModelIndex &row) const;
    // The button the keyboard is on in `row`: the one chosen when the row
    // has it, else its first stop.
    int effectiveButton(const QModelIndex &row) const;
    QRect buttonRect(const QModelIndex &row, int button) const;
    void setButton(int button);
    void reveal();
    bool onListKey(int key);

    QAbstractItemView *m_list;
    QPointer<QWidget> m_viewport;
    QPointer<QLineEdit> m_search;
    Choose m_choose;
    Buttons m_buttons;
    Press m_press;
    int m_button = -1;
    // The keyboard's cell while the model is reset (row -1: none).
    int m_keptRow = -1;
    int m_keptColumn = 0;
};
