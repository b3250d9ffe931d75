/*
 * Arranges layout items in wrapped rows. One routine, arrange(), does both the measuring for
 * heightForWidth() and the placing for setGeometry(), so the height asked for and the rows drawn
 * follow the same rules. Empty items, such as hidden widgets, take neither width nor spacing in
 * it.
 */
#include "widgets/common/flow_layout.h"

#include <QWidget>

#include <algorithm>

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing, Qt::Alignment rowAlignment, QWidget *parent)
    : QLayout(parent), m_hSpacing(horizontalSpacing), m_vSpacing(verticalSpacing), m_rowAlignment(rowAlignment)
{
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, and takeAt() gives null once the list is empty, which ends the loop.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item) { m_items.append(item); }

// QLayout's callers rely on null for an index out of range; an item taken out belongs to the
// caller.
QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

// Large enough for the widest and the tallest item, as each may stand in a row of its own.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowLayout::sizeHint() const
{
    // One row of everything.
    int width = 0;
    int height = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += (width > 0 ? m_hSpacing : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

void FlowLayout::setClearCorner(const QSize &corner)
{
    m_clearCorner = corner;
    // Without this the items would stay where the old corner put them until something else caused
    // a new layout.
    invalidate();
}

QSize FlowLayout::itemSize(QLayoutItem *item, int width) const
{
    QSize size = item->sizeHint();
    // With a width of 200, an item that hints 300 gets 200, or 250 if that is its minimum, and
    // then it overhangs.
    if (size.width() > width)
        size.setWidth(std::max(width, item->minimumSize().width()));
    return size;
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Row {
        QList<QLayoutItem *> items;
        QList<QSize> sizes;
        int width = 0;
        int height = 0;
    };
    QList<Row> rows(1);
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = itemSize(item, area.width());
        Row &row = rows.last();
        const int needed = row.items.isEmpty() ? size.width() : row.width + m_hSpacing + size.width();
        // With a width of 200 and spacing 8, items of 90, 90 and 50 need 90, 188 and 246, so the
        // third wraps. A row's first item is taken at any width, so no empty row is left before
        // it.
        if (!row.items.isEmpty() && needed > area.width()) {
            rows.append(Row{});
        }
        // Looked up again because the append may have moved the rows in memory, leaving `row`
        // dangling.
        Row &target = rows.last();
        target.width = target.items.isEmpty() ? size.width() : target.width + m_hSpacing + size.width();
        target.height = std::max(target.height, size.height());
        target.items.append(item);
        target.sizes.append(size);
    }
    const auto rowLeft = [&](const Row &row) {
        // QRect::right() is left + width - 1, hence the + 1 for the true edge.
        if (m_rowAlignment & Qt::AlignRight)
            return area.right() + 1 - row.width;
        if (m_rowAlignment & Qt::AlignHCenter)
            return area.left() + (area.width() - row.width) / 2;
        return area.left();
    };
    int y = area.top();
    // Only the first row's right end is tested, but all rows move down. In an area 300 wide with a
    // corner of 40 by 40, a row that ends beyond 260 starts 40 lower.
    if (!m_clearCorner.isEmpty() && !rows.constFirst().items.isEmpty()
        && rowLeft(rows.constFirst()) + rows.constFirst().width > area.right() + 1 - m_clearCorner.width())
        y += m_clearCorner.height();
    for (const Row &row : std::as_const(rows)) {
        if (row.items.isEmpty())
            continue;
        int x = rowLeft(row);
        for (qsizetype i = 0; i < row.items.size(); ++i) {
            const QSize size = row.sizes.at(i);
            if (apply)
                row.items.at(i)->setGeometry(QRect(QPoint(x, y + (row.height - size.height()) / 2), size));
            x += size.width() + m_hSpacing;
        }
        y += row.height + m_vSpacing;
    }
    // Each row added spacing after itself, so the last one is taken off: rows of 30 and 20 with
    // spacing 8 use 58.
    const int used = y - area.top() - (y > area.top() ? m_vSpacing : 0);
    const QMargins m = contentsMargins();
    return used + m.top() + m.bottom();
}
