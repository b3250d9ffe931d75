#pragma once

#include <QObject>
#include <QPointer>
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
// A row may hold a button that its delegate paints (a card's menu): it is
// the stop after its row. Tab from the current row goes to its button, Tab
// again leaves the list, Shift+Tab comes back to the row (and Shift+Tab
// into the list lands on the button); Enter or space there presses it, and
// any other key of the list's goes back to the rows.
//
//     choice->setRowButton([this](const QModelIndex &row) { return menuRect(row); },   // empty: none
//                          [this](const QModelIndex &row, const QRect &at) { openMenu(row, at); });
//
// While the list has the keyboard focus and it is to be seen (FocusMark),
// the current row, or its button, carries the theme's mark, which the
// row's delegate paints last (around the row's shape, inside it):
//
//     RowChoice::paintMark(*painter, option, index);                  // the row's rectangle
//     RowChoice::paintMark(*painter, option, index, cardShape, 12);   // a card drawn inside it
class RowChoice : public QObject {
public:
    using Choose = std::function<void(const QModelIndex &row)>;
    // Where a row's button lies in the list's viewport; empty for none.
    using ButtonRect = std::function<QRect(const QModelIndex &row)>;
    // `at`: the button, in the list's viewport.
    using Press = std::function<void(const QModelIndex &row, const QRect &at)>;

    static RowChoice *attach(QAbstractItemView *list, Choose choose, QLineEdit *search = nullptr);
    // The choice attached to `list`, or null.
    static RowChoice *of(const QAbstractItemView *list);

    void setRowButton(ButtonRect rect, Press press);
    // Whether the keyboard is on the current row's button rather than on the row.
    bool onButton() const { return m_onButton; }

    // The focus mark inside `shape` (corners of `radius`), or round the
    // row's button, when `index` is the current row of a list whose focus
    // is to be seen.
    static void paintMark(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index);
    static void paintMark(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                          const QRectF &shape, qreal radius);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RowChoice(QAbstractItemView *list, Choose choose, QLineEdit *search);
    void chooseRow(const QModelIndex &row);
    QModelIndex firstRow() const;
    QRect buttonOf(const QModelIndex &row) const;
    void setOnButton(bool on);
    bool onListKey(int key);

    QAbstractItemView *m_list;
    QPointer<QLineEdit> m_search;
    Choose m_choose;
    ButtonRect m_buttonRect;
    Press m_press;
    bool m_onButton = false;
};
