/*
 * Places row widgets by hand, without a QLayout, and lets a drag or a keyboard step reorder them.
 * A ReorderHandle turns mouse events into beginDrag(), dragTo() and endDrag(), in that order;
 * dragTo() changes only m_dragTop, from which dropIndex() works out the landing place and
 * relayout() opens the gap. m_rows keeps its order until the drop, when endDrag() passes the move
 * to moveRow(), which the keyboard steps use too. relayout() takes a set m_dragged as the sign
 * that a drag is on.
 */
#include "widgets/common/reorderable_list.h"

#include "widgets/behaviour/keyboard_move.h"
#include "widgets/common/keep_place.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>

ReorderableList::ReorderableList(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ReorderableList::addRow(QWidget *row, const QString &key)
{
    row->setParent(this);
    m_rows.append(row);
    using KeyboardMove::Step;
    QPointer<QWidget> held(row);
    KeyboardMove::Movable::install(row, key)->setSteps(
        {Step::Up, Step::Down},
        [this, held](Step step) {
            const int index = indexOf(held);
            if (index < 0 || isDragging())
                return false;
            return step == Step::Up ? index > 0 : index < count() - 1;
        },
        [this, held](Step step) {
            const int index = indexOf(held);
            moveRow(index, step == Step::Up ? index - 1 : index + 1);
        });
    // setParent() hides a widget, and a hidden row gets no place or height, so the row is shown
    // before the layout is done.
    row->show();
    relayout();
    updateGeometry();
}

void ReorderableList::clear()
{
    // A plain pointer, unlike the entries of m_rows: it would go on pointing at a deleted row and
    // keep isDragging() true.
    m_dragged = nullptr;
    for (const QPointer<QWidget> &row : std::as_const(m_rows)) {
        // A focused row leaves the focus on the list, not to the next widget.
        KeepPlace::parkFocus(row, this);
        delete row.data();
    }
    m_rows.clear();
    updateGeometry();
}

QList<QWidget *> ReorderableList::rows() const
{
    // A row deleted elsewhere stays in the result as null, so that positions match those in
    // m_rows.
    QList<QWidget *> out;
    for (const QPointer<QWidget> &row : m_rows)
        out.append(row.data());
    return out;
}

int ReorderableList::indexOf(const QWidget *row) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows.at(i) == row)
            return i;
    return -1;
}

void ReorderableList::setSpacing(int spacing)
{
    m_spacing = spacing;
    relayout();
    updateGeometry();
}

void ReorderableList::moveRow(int from, int to)
{
    if (from < 0 || from >= m_rows.size())
        return;
    to = qBound(0, to, int(m_rows.size()) - 1);
    // A row dropped where it came from still stands where the pointer left it; the layout puts it
    // back, and no signal goes out.
    if (from == to) {
        relayout();
        return;
    }
    m_rows.move(from, to);
    relayout();
    // Sent once order and layout are done, so slots see the new state. Moving the first of four
    // rows to index 2 sends rowMoved(0, 2) and rowDropped(0, 3); moving the last to index 1 sends
    // 3 and 1 in both.
    Q_EMIT rowMoved(from, to);
    Q_EMIT rowDropped(from, to > from ? to + 1 : to);
}

int ReorderableList::rowHeight(QWidget *row, int width) const
{
    // isHidden() asks about the row itself, so rows keep their height while the list as a whole is
    // off the screen.
    if (!row || row->isHidden())
        return 0;
    const int h = row->hasHeightForWidth() ? row->heightForWidth(width) : -1;
    return h >= 0 ? h : row->sizeHint().height();
}

int ReorderableList::heightForWidth(int width) const
{
    int total = 0;
    int shown = 0;
    for (const QPointer<QWidget> &row : m_rows) {
        if (!row || row->isHidden())
            continue;
        total += rowHeight(row, width);
        ++shown;
    }
    return total + qMax(0, shown - 1) * m_spacing;
}

QSize ReorderableList::sizeHint() const
{
    int w = 0;
    for (const QPointer<QWidget> &row : m_rows)
        if (row)
            w = qMax(w, row->sizeHint().width());
    return {w, heightForWidth(width() > 0 ? width() : w)};
}

QSize ReorderableList::minimumSizeHint() const
{
    int w = 0;
    for (const QPointer<QWidget> &row : m_rows)
        if (row)
            w = qMax(w, row->minimumSizeHint().width());
    return {w, heightForWidth(width() > 0 ? width() : w)};
}

int ReorderableList::dropIndex() const
{
    // The place whose gap lies nearest the dragged row: the row passes a
    // neighbour once its leading edge is past the neighbour's middle, the
    // same way up and down. The dragged row's top runs from 0 to the list's
    // height less its own, which are exactly the first gap's top and the
    // last one's, so every place is reached, the first and the last
    // included, whatever the rows' heights.
    int index = 0;
    qreal gapTop = 0;
    for (const QPointer<QWidget> &row : m_rows) {
        if (!row || row == m_dragged || row->isHidden())
            continue;
        // With rows of 40 and a spacing of 10 a step is 50. A dragged top of 60 is past the first
        // middle (25) but not the second (50 + 25 = 75), so the result is 1.
        const qreal step = rowHeight(row, width()) + m_spacing;
        if (m_dragTop < gapTop + step / 2.0)
            return index;
        gapTop += step;
        ++index;
    }
    return index;
}

void ReorderableList::relayout()
{
    const int w = width();
    if (!m_dragged) {
        int y = 0;
        for (const QPointer<QWidget> &row : std::as_const(m_rows)) {
            if (!row || row->isHidden())
                continue;
            const int h = rowHeight(row, w);
            row->setGeometry(0, y, w, h);
            y += h + m_spacing;
        }
        return;
    }
    // The others around a gap where the dragged row would land.
    const int gap = rowHeight(m_dragged, w);
    const int landing = dropIndex();
    int y = 0;
    int index = 0;
    for (const QPointer<QWidget> &row : std::as_const(m_rows)) {
        if (!row || row == m_dragged || row->isHidden())
            continue;
        // When the landing place is the last one no row matches, and the space stays free below
        // the others.
        if (index == landing)
            y += gap + m_spacing;
        const int h = rowHeight(row, w);
        row->setGeometry(0, y, w, h);
        y += h + m_spacing;
        ++index;
    }
    m_dragged->setGeometry(0, int(m_dragTop), w, gap);
    m_dragged->raise();
}

bool ReorderableList::beginDrag(QWidget *handle, QPointF globalPos)
{
    QWidget *row = handle;
    while (row && row->parentWidget() != this)
        row = row->parentWidget();
    if (!row || indexOf(row) < 0)
        return false;
    m_dragged = row;
    const QPointF local = mapFromGlobal(globalPos);
    m_dragTop = row->y();
    // Keeps the grabbed point under the pointer: with the row's top at 100 and the press at 112
    // the offset is 12, and a pointer at 180 later puts the top at 168.
    m_grabOffset = local.y() - m_dragTop;
    relayout();
    return true;
}

void ReorderableList::dragTo(QPointF globalPos)
{
    if (!m_dragged)
        return;
    const qreal top = mapFromGlobal(globalPos).y() - m_grabOffset;
    // A row taller than the list would give a negative limit; 0 keeps the bounds in order for
    // qBound().
    const qreal lowest = qMax<qreal>(0, height() - rowHeight(m_dragged, width()));
    m_dragTop = qBound<qreal>(0, top, lowest);
    relayout();
}

void ReorderableList::endDrag()
{
    if (!m_dragged)
        return;
    // Both places are read while m_dragged is set, since dropIndex() leaves that row out of its
    // count. It is cleared before moveRow(), whose relayout() would otherwise still place the row
    // at the pointer.
    const int from = indexOf(m_dragged);
    const int to = dropIndex();
    m_dragged = nullptr;
    moveRow(from, to);
}

bool ReorderableList::event(QEvent *event)
{
    // The list has no QLayout, so a row's updateGeometry() arrives here as this event. The rows
    // are placed anew, and the list's own parent hears of the changed height.
    if (event->type() == QEvent::LayoutRequest) {
        relayout();
        updateGeometry();
    }
    return QWidget::event(event);
}

void ReorderableList::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

ReorderHandle::ReorderHandle(QWidget *parent) : QWidget(parent) { setCursor(Qt::OpenHandCursor); }

ReorderableList *ReorderHandle::list() const
{
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *found = qobject_cast<ReorderableList *>(w))
            return found;
    return nullptr;
}

void ReorderHandle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->globalPosition();
    event->accept();
}

void ReorderHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    ReorderableList *owner = list();
    if (!owner)
        return;
    if (!m_dragging) {
        if ((event->globalPosition() - m_pressPos).manhattanLength() < QApplication::startDragDistance())
            return;
        // Starts from the press position, not the current one, so the row does not lag by the
        // distance that began the drag. If no row is found, m_dragging stays false and the next
        // move tries again.
        m_dragging = owner->beginDrag(this, m_pressPos);
        if (m_dragging)
            setCursor(Qt::ClosedHandCursor);
    }
    if (m_dragging)
        owner->dragTo(event->globalPosition());
    event->accept();
}

void ReorderHandle::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    if (m_dragging) {
        if (ReorderableList *owner = list())
            owner->endDrag();
        setCursor(Qt::OpenHandCursor);
    }
    m_pressed = false;
    m_dragging = false;
    event->accept();
}
