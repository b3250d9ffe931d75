/*
 * Turns clicks on a list, and key presses in the list or its search field, into calls of one
 * callback. The object is a child of the list and filters the events of both widgets; every
 * accepted choice passes through chooseRow. Painting the mark is separate: it is static and works
 * from the list named in the style option.
 */
#include "widgets/chat/row_choice.h"

#include "widgets/behaviour/focus_mark.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionViewItem>

RowChoice::RowChoice(QAbstractItemView *list, Choose choose, QLineEdit *search)
    : QObject(list), m_list(list), m_search(search), m_choose(std::move(choose))
{
    // The current row carries the mark, not a ring round the whole list.
    FocusMark::setPaintedByControl(list);
    // Without focus the list would get no key presses, so Enter and space would never reach the
    // filter. Any other policy is kept.
    if (list->focusPolicy() == Qt::NoFocus)
        list->setFocusPolicy(Qt::StrongFocus);
    connect(list, &QAbstractItemView::clicked, this, [this](const QModelIndex &row) {
        if (row.isValid())
            chooseRow(row);
    });
    list->installEventFilter(this);
    if (search) {
        search->installEventFilter(this);
        QWidget::setTabOrder(search, list);
    }
}

RowChoice *RowChoice::attach(QAbstractItemView *list, Choose choose, QLineEdit *search)
{
    return new RowChoice(list, std::move(choose), search);
}

void RowChoice::paintMark(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    const auto *list = qobject_cast<const QAbstractItemView *>(option.widget);
    if (list && index == list->currentIndex() && FocusMark::isShown(list))
        FocusMark::paintInside(painter, QRectF(option.rect).adjusted(2, 2, -2, -2), 8);
}

QModelIndex RowChoice::firstRow() const
{
    return m_list->model() && m_list->model()->rowCount() > 0 ? m_list->model()->index(0, 0) : QModelIndex();
}

void RowChoice::chooseRow(const QModelIndex &row)
{
    if (m_choose)
        m_choose(row);
}

bool RowChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Enter on the number pad carries the keypad modifier, so that one is let through; with Shift,
    // Ctrl or Alt the key goes on to the widget.
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (watched == m_list) {
        if (!enter && key->key() != Qt::Key_Space)
            return false;
        if (const QModelIndex row = m_list->currentIndex(); row.isValid())
            chooseRow(row);
        // Consumed even when no row is current, so the view does not handle the key as well.
        return true;
    }
    if (watched == m_search) {
        const QModelIndex first = firstRow();
        // With no rows, or with the list hidden, Down and Enter stay with the field.
        if (!first.isValid() || !m_list->isVisible())
            return false;
        if (key->key() == Qt::Key_Down) {
            m_list->setCurrentIndex(first);
            m_list->setFocus(Qt::OtherFocusReason);
            return true;
        }
        if (enter) {
            chooseRow(first);
            return true;
        }
    }
    return false;
}
