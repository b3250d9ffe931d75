#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractItemView;
class QLineEdit;
class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

// A list whose rows are chosen, as the chat's contacts are, from the mouse
// and from the keyboard alike: a click on a row chooses it, and so do Enter,
// Return and space on the current row; the arrows, Home, End and the page
// keys move the current row (the list's own keys). The search field above
// the list leads into it: Down gives the list the focus at its first row,
// Enter there chooses the first row, and Tab goes on to the list.
//
//     RowChoice::attach(list, [this](const QModelIndex &row) { open(row); }, search);
//
// While the list has the keyboard focus and it is to be seen (FocusMark),
// its current row carries the theme's mark, which the row's delegate
// paints last:
//
//     RowChoice::paintMark(*painter, option, index);
class RowChoice : public QObject {
public:
    using Choose = std::function<void(const QModelIndex &row)>;

    static RowChoice *attach(QAbstractItemView *list, Choose choose, QLineEdit *search = nullptr);

    // The focus mark along the inside of the row, when `index` is the
    // current row of a list whose focus is to be seen.
    static void paintMark(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    RowChoice(QAbstractItemView *list, Choose choose, QLineEdit *search);
    void chooseRow(const QModelIndex &row);
    QModelIndex firstRow() const;

    QAbstractItemView *m_list;
    QPointer<QLineEdit> m_search;
    Choose m_choose;
};
