#include "widgets/behaviour/row_choice.h"

#include "widgets/behaviour/focus_mark.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyleOptionViewItem>

namespace {

const char *const kRowChoice = "varenaRowChoice";

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

RowChoice::RowChoice(QAbstractItemView *list, Choose choose, QLineEdit *search)
    : QObject(list), m_list(list), m_search(search), m_choose(std::move(choose))
{
    list->setProperty(kRowChoice, QVariant::fromValue<QObject *>(this));
    // The current row carries the mark, not a ring round the whole list.
    FocusMark::setPaintedByControl(list);
    if (list->focusPolicy() == Qt::NoFocus)
        list->setFocusPolicy(Qt::StrongFocus);
    connect(list, &QAbstractItemView::clicked, this, [this](const QModelIndex &row) {
        if (row.isValid())
            chooseRow(row);
    });
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    if (search) {
        search->installEventFilter(this);
        QWidget::setTabOrder(search, list);
    }
}

RowChoice *RowChoice::attach(QAbstractItemView *list, Choose choose, QLineEdit *search)
{
    return new RowChoice(list, std::move(choose), search);
}

RowChoice *RowChoice::of(const QAbstractItemView *list)
{
    return list ? static_cast<RowChoice *>(list->property(kRowChoice).value<QObject *>()) : nullptr;
}

void RowChoice::setRowButton(ButtonRect rect, Press press)
{
    m_buttonRect = std::move(rect);
    m_press = std::move(press);
}

void RowChoice::paintMark(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    paintMark(painter, option, index, QRectF(option.rect).adjusted(2, 2, -2, -2), 8);
}

void RowChoice::paintMark(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                          const QRectF &shape, qreal radius)
{
    const auto *list = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!list || index != list->currentIndex() || !FocusMark::isShown(list))
        return;
    const RowChoice *choice = of(list);
    if (const QRect button = choice && choice->m_onButton ? choice->buttonOf(index) : QRect(); !button.isEmpty()) {
        FocusMark::paintInside(painter, QRectF(button), std::min(button.width(), button.height()) / 2.0);
        return;
    }
    FocusMark::paintInside(painter, shape, radius);
}

QModelIndex RowChoice::firstRow() const
{
    return m_list->model() && m_list->model()->rowCount() > 0 ? m_list->model()->index(0, 0) : QModelIndex();
}

QRect RowChoice::buttonOf(const QModelIndex &row) const
{
    return m_buttonRect && row.isValid() ? m_buttonRect(row) : QRect();
}

void RowChoice::setOnButton(bool on)
{
    if (on == m_onButton)
        return;
    m_onButton = on;
    m_list->viewport()->update();
}

void RowChoice::chooseRow(const QModelIndex &row)
{
    if (m_choose)
        m_choose(row);
}

// A key the list has the focus for; true when it was taken here.
bool RowChoice::onListKey(int key)
{
    const QModelIndex row = m_list->currentIndex();
    switch (key) {
    case Qt::Key_Tab:
        if (m_onButton) {
            setOnButton(false);   // on out of the list; back in at the row
            return false;
        }
        if (buttonOf(row).isEmpty())
            return false;
        setOnButton(true);
        return true;
    case Qt::Key_Backtab:
        if (!m_onButton)
            return false;
        setOnButton(false);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!row.isValid())
            return true;
        if (const QRect button = m_onButton ? buttonOf(row) : QRect(); !button.isEmpty()) {
            if (m_press)
                m_press(row, button);
        } else {
            chooseRow(row);
        }
        return true;
    default:
        setOnButton(false);
        return false;
    }
}

bool RowChoice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport()) {
        if (event->type() == QEvent::MouseButtonPress)
            setOnButton(false);
        return false;
    }
    if (watched == m_list && event->type() == QEvent::FocusIn) {
        // Shift+Tab comes into the list at the last stop of its current row.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            const QModelIndex row = m_list->currentIndex().isValid() ? m_list->currentIndex() : firstRow();
            setOnButton(reason == Qt::BacktabFocusReason && !buttonOf(row).isEmpty());
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    const bool enter = isEnter(key->key());
    if (watched == m_list) {
        const bool backtab = key->key() == Qt::Key_Backtab || (key->key() == Qt::Key_Tab && held == Qt::ShiftModifier);
        if (!backtab && held != Qt::NoModifier)
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // Enter and space are the list's, before any shortcut of its window.
            if (!enter && key->key() != Qt::Key_Space)
                return false;
            event->accept();
            return true;
        }
        switch (key->key()) {
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_Meta:
            return false;
        default:
            break;
        }
        if (key->isAutoRepeat() && (enter || key->key() == Qt::Key_Space))
            return true;
        return onListKey(backtab ? int(Qt::Key_Backtab) : key->key());
    }
    if (watched == m_search && event->type() == QEvent::KeyPress && held == Qt::NoModifier) {
        const QModelIndex first = firstRow();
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
