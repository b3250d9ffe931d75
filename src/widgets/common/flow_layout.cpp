#include "widgets/common/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(int horizontalSpacing, int verticalSpacing, Qt::Alignment rowAlignment, QWidget *parent)
    : QLayout(parent), m_hSpacing(horizontalSpacing), m_vSpacing(verticalSpacing), m_rowAlignment(rowAlignment)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item) { m_items.append(item); }

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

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

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    struct Row {
        QList<QLayoutItem *> items;
        int width = 0;
        int height = 0;
    };
    QList<Row> rows(1);
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize hint = item->sizeHint();
        Row &row = rows.last();
        const int needed = row.items.isEmpty() ? hint.width() : row.width + m_hSpacing + hint.width();
        if (!row.items.isEmpty() && needed > area.width()) {
            rows.append(Row{});
        }
        Row &target = rows.last();
        target.width = target.items.isEmpty() ? hint.width() : target.width + m_hSpacing + hint.width();
        target.height = std::max(target.height, hint.height());
        target.items.append(item);
    }
    int y = area.top();
    for (const Row &row : std::as_const(rows)) {
        if (row.items.isEmpty())
            continue;
        int x = area.left();
        if (m_rowAlignment & Qt::AlignRight)
            x = area.right() + 1 - row.width;
        else if (m_rowAlignment & Qt::AlignHCenter)
            x = area.left() + (area.width() - row.width) / 2;
        for (QLayoutItem *item : row.items) {
            const QSize hint = item->sizeHint();
            if (apply)
                item->setGeometry(QRect(QPoint(x, y + (row.height - hint.height()) / 2), hint));
            x += hint.width() + m_hSpacing;
        }
        y += row.height + m_vSpacing;
    }
    const int used = y - area.top() - (y > area.top() ? m_vSpacing : 0);
    const QMargins m = contentsMargins();
    return used + m.top() + m.bottom();
}
