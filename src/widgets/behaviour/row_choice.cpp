#include "widgets/behaviour/row_choice.h"

#include "widgets/behaviour/activation_keys.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/modifier_key.h"

#include <QAbstractItemView>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>

namespace {

const char *const kRowChoice = "varenaRowChoice";

// Qt's plain delegate with the keyboard's mark on the current row.
class MarkedRows : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
        RowChoice::paintMark(*painter, option, index);
    }
};

} // namespace

RowChoice::RowChoice(QAbstractItemView *list, Choose choose, QLineEdit *search, bool clicks)
    : QObject(list), m_list(list), m_viewport(list->viewport()), m_search(search), m_choose(std::move(choose))
{
    list->setProperty(kRowChoice, QVariant::fromValue<QObject *>(this));
    // The current row carries the mark, not a ring round the whole list;
    // Qt's plain delegate is given one that paints it.
    FocusMark::setPaintedByControl(list);
    if (const QAbstractItemDelegate *plain = list->itemDelegate();
        plain && plain->metaObject() == &QStyledItemDelegate::staticMetaObject)
        list->setItemDelegate(new MarkedRows(list));
    if (list->focusPolicy() == Qt::NoFocus)
        list->setFocusPolicy(Qt::StrongFocus);
    if (clicks) {
        connect(list, &QAbstractItemView::clicked, this, [this](const QModelIndex &row) {
            if (row.isValid())
                chooseRow(row);
        });
    }
    list->installEventFilter(this);
    m_viewport->installEventFilter(this);
    // A list drawn anew (its model reset) keeps the keyboard's row.
    if (QAbstractItemModel *model = list->model()) {
        // A list's own model (a QListWidget's) is reset as the list goes,
        // after its viewport: the list is no longer one to ask then.
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
            if (!m_viewport)
                return;
            const QModelIndex current = m_list->currentIndex();
            m_keptRow = current.isValid() ? current.row() : -1;
            m_keptColumn = current.isValid() ? current.column() : 0;
        });
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            if (!m_viewport)
                return;
            const QAbstractItemModel *model = m_list->model();
            const int rows = model->rowCount();
            if (m_keptRow >= 0 && rows > 0 && m_list->hasFocus())
                m_list->setCurrentIndex(model->index(std::min(m_keptRow, rows - 1),
                                                     std::min(m_keptColumn, model->columnCount() - 1)));
            m_keptRow = -1;
        });
    }
    if (QItemSelectionModel *selection = list->selectionModel())
        connect(selection, &QItemSelectionModel::currentChanged, this, [this] { reveal(); });
    if (search)
        search->installEventFilter(this);
}

RowChoice *RowChoice::attach(QAbstractItemView *list, Choose choose, QLineEdit *search)
{
    return new RowChoice(list, std::move(choose), search, true);
}

RowChoice *RowChoice::attachKeys(QAbstractItemView *list, Choose choose)
{
    return new RowChoice(list, std::move(choose), nullptr, false);
}

RowChoice *RowChoice::of(const QAbstractItemView *list)
{
    return list ? static_cast<RowChoice *>(list->property(kRowChoice).value<QObject *>()) : nullptr;
}

void RowChoice::setRowButtons(Buttons buttons, Press press)
{
    m_buttons = std::move(buttons);
    m_press = std::move(press);
}

void RowChoice::paintMark(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index)
{
    paintMark(painter, option, index, QRectF(option.rect).adjusted(2, 2, -2, -2), 8);
}

void RowChoice::paintMark(QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index,
                          const QRectF &shape, qreal radius)
{
    // The current row's: its current cell, or the button the keyboard is on
    // (in a table, drawn by the cell that holds it).
    const auto *list = qobject_cast<const QAbstractItemView *>(option.widget);
    if (!list || !FocusMark::isShown(list))
        return;
    const QModelIndex current = list->currentIndex();
    if (!current.isValid() || index.row() != current.row() || index.parent() != current.parent())
        return;
    const RowChoice *choice = of(list);
    const int button = choice ? choice->effectiveButton(current) : -1;
    if (const QRect at = choice ? choice->buttonRect(current, button) : QRect(); !at.isEmpty()) {
        if (!option.rect.contains(at.center()))
            return;
        // A square button is ringed round, a wider one as a button is.
        const bool square = std::abs(at.width() - at.height()) <= 4;
        FocusMark::paintInside(painter, QRectF(at), square ? std::min(at.width(), at.height()) / 2.0 : 8);
        return;
    }
    if (index == current)
        FocusMark::paintInside(painter, shape, radius);
}

QModelIndex RowChoice::firstRow() const
{
    return m_list->model() && m_list->model()->rowCount() > 0 ? m_list->model()->index(0, 0) : QModelIndex();
}

QList<int> RowChoice::stopsOf(const QModelIndex &row) const
{
    QList<int> stops;
    if (!row.isValid())
        return stops;
    if (m_choose)
        stops.append(-1);
    if (m_buttons) {
        const QList<QRect> buttons = m_buttons(row);
        for (int i = 0; i < buttons.size(); ++i)
            if (!buttons.at(i).isEmpty())
                stops.append(i);
    }
    return stops;
}

int RowChoice::effectiveButton(const QModelIndex &row) const
{
    const QList<int> stops = stopsOf(row);
    return stops.contains(m_button) ? m_button : stops.value(0, -1);
}

QRect RowChoice::buttonRect(const QModelIndex &row, int button) const
{
    if (button < 0 || !m_buttons || !row.isValid())
        return {};
    return m_buttons(row).value(button);
}

void RowChoice::setButton(int button)
{
    if (button == m_button)
        return;
    m_button = button;
    m_list->viewport()->update();
    reveal();
}

void RowChoice::reveal()
{
    // The keyboard's stop in view in every page that scrolls around the
    // list (a list as tall as its rows scrolls with its page).
    const QModelIndex row = m_list->currentIndex();
    if (!m_list->hasFocus() || !row.isValid())
        return;
    const auto stopRect = [this, row] {
        const QRect button = buttonRect(row, effectiveButton(row));
        return button.isEmpty() ? m_list->visualRect(row) : button;
    };
    // In the list's own view first (a table's cell, also one it scrolls
    // to by no other way), then in the pages around it.
    const QModelIndex cell = m_list->indexAt(stopRect().center());
    m_list->scrollTo(cell.isValid() && cell.row() == row.row() ? cell : row);
    const QRect stop = stopRect();
    QWidget *from = m_list->viewport();
    for (QWidget *w = m_list->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        auto *area = qobject_cast<QScrollArea *>(w);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(m_list))
            continue;
        const QRect inContent(from->mapTo(area->widget(), stop.topLeft()), stop.size());
        area->ensureVisible(inContent.center().x(), inContent.center().y(), inContent.width() / 2 + 16,
                            inContent.height() / 2 + 16);
    }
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
    const QList<int> stops = stopsOf(row);
    const qsizetype at = stops.indexOf(effectiveButton(row));
    switch (key) {
    case Qt::Key_Tab:
        if (at < 0 || at + 1 >= stops.size())
            return false;   // on out of the list
        setButton(stops.at(at + 1));
        return true;
    case Qt::Key_Backtab:
        if (at <= 0)
            return false;
        setButton(stops.at(at - 1));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
        if (!row.isValid())
            return true;
        const int button = effectiveButton(row);
        if (const QRect rect = buttonRect(row, button); !rect.isEmpty()) {
            if (m_press)
                m_press(row, button, rect);
        } else {
            chooseRow(row);
        }
        return true;
    }
    default:
        // The list's own keys move the current row: on at its first stop.
        setButton(-1);
        return false;
    }
}

bool RowChoice::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (watched == m_viewport)
            setButton(-1);
        return false;
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
        break;
    default:
        return false;
    }
    if (watched == m_list && event->type() == QEvent::FocusIn) {
        // Tab comes into the list at the first stop of its current row,
        // Shift+Tab at the last.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
            const QModelIndex row = m_list->currentIndex().isValid() ? m_list->currentIndex() : firstRow();
            const QList<int> stops = stopsOf(row);
            setButton(reason == Qt::BacktabFocusReason ? stops.value(stops.size() - 1, -1) : -1);
        }
        return false;
    }
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers held = key->modifiers() & ~Qt::KeypadModifier;
    const bool enter = ActivationKeys::isEnterKey(key->key());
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
        if (isModifierKey(key->key()))
            return false;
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
