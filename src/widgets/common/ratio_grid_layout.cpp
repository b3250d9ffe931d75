/*
 * Lays its items out in equal cells whose column count and ratio come from a rule asked anew for
 * each width. heightForWidth() and setGeometry() both take their numbers from cellsFor() and
 * itemHeight(), so the height announced to the parent matches the rows placed later; a change to
 * one has to be made in the other. Each change to the items calls invalidate(), which makes Qt ask
 * again.
 */
#include "widgets/common/ratio_grid_layout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <cmath>

RatioGridLayout::RatioGridLayout(Rule rule, int gap, QWidget *parent)
    : QLayout(parent), m_rule(std::move(rule)), m_gap(gap)
{
    setContentsMargins(0, 0, 0, 0);
}

RatioGridLayout::~RatioGridLayout()
{
    // Ends when takeAt() returns null for the emptied list. Deleting a QWidgetItem leaves its
    // widget alive.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

RatioGridLayout::Arrangement RatioGridLayout::arrangementFor(int width) const
{
    Arrangement a = m_rule(width);
    // cellsFor() divides by both values, so 0 columns become one and a ratio of 0 becomes a square
    // cell.
    a.columns = std::max(1, a.columns);
    if (a.ratio <= 0)
        a.ratio = 1.0;
    return a;
}

void RatioGridLayout::replaceAt(int index, QWidget *widget)
{
    if (index < 0 || index >= m_items.size())
        return;
    addChildWidget(widget);
    QLayoutItem *old = m_items.at(index);
    m_items[index] = new QWidgetItem(widget);
    // deleteLater() keeps the old widget until the event loop runs again, so one of its own
    // signals may start the replacement. Its item goes at once, after the widget was read from it.
    if (QWidget *w = old->widget())
        w->deleteLater();
    delete old;
    invalidate();
}

void RatioGridLayout::setFitsContentInOneColumn(bool fits)
{
    if (fits == m_fitsContent)
        return;
    m_fitsContent = fits;
    invalidate();
}

int RatioGridLayout::itemHeight(QLayoutItem *item, const Cells &cells) const
{
    QWidget *widget = item->widget();
    if (cells.columns != 1 || !widget || !m_fitsContent)
        return cells.cellHeight;
    if (widget->hasHeightForWidth())
        return widget->heightForWidth(cells.cellWidth);
    // A stand-in without content of its own keeps the cell.
    const QSize hint = widget->sizeHint();
    return hint.isValid() ? hint.height() : cells.cellHeight;
}

void RatioGridLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *RatioGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    QLayoutItem *item = m_items.takeAt(index);
    invalidate();
    return item;
}

RatioGridLayout::Cells RatioGridLayout::cellsFor(int width) const
{
    const Arrangement a = arrangementFor(width);
    // A width of 816 with 2 columns and a gap of 16 gives (816 - 16) / 2 = 400, and a ratio of 1.6
    // makes that 250 high. The bound of 0 holds where the gaps alone are wider than the layout.
    const int cellWidth = std::max(0, (width - (a.columns - 1) * m_gap) / a.columns);
    return {a.columns, cellWidth, int(std::lround(cellWidth / a.ratio))};
}

int RatioGridLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    const Cells c = cellsFor(width - m.left() - m.right());
    if (c.columns == 1) {
        int height = 0;
        int rows = 0;
        for (QLayoutItem *item : m_items) {
            if (item->isEmpty())
                continue;
            height += itemHeight(item, c);
            ++rows;
        }
        return height + std::max(0, rows - 1) * m_gap + m.top() + m.bottom();
    }
    const auto shown = std::count_if(m_items.cbegin(), m_items.cend(), [](QLayoutItem *item) { return !item->isEmpty(); });
    // Rounded up to whole rows: 5 shown items in 2 columns give (5 + 1) / 2 = 3.
    const int rows = (int(shown) + c.columns - 1) / c.columns;
    return rows == 0 ? m.top() + m.bottom() : rows * c.cellHeight + (rows - 1) * m_gap + m.top() + m.bottom();
}

QSize RatioGridLayout::sizeHint() const
{
    // m_lastWidth is 0 until the first setGeometry(), so the hint starts out from 320.
    const int width = std::max(m_lastWidth, 320);
    return {width, heightForWidth(width)};
}

QSize RatioGridLayout::minimumSize() const
{
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), 0};
}

void RatioGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    const QRect area = rect.marginsRemoved(contentsMargins());
    m_lastWidth = area.width();
    const Cells c = cellsFor(area.width());
    // A hidden card (one with nothing to show) leaves no gap: the next takes its cell.
    int i = -1;
    int top = area.y();   // of the row, in one column
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        // Counts shown items only: the third has i = 2, which in two columns is row 1, column 0.
        ++i;
        if (c.columns == 1) {
            const int height = itemHeight(item, c);
            item->setGeometry(QRect(area.x(), top, c.cellWidth, height));
            top += height + m_gap;
            continue;
        }
        const int row = i / c.columns;
        const int column = i % c.columns;
        const QRect cell(area.x() + column * (c.cellWidth + m_gap), area.y() + row * (c.cellHeight + m_gap),
                         c.cellWidth, c.cellHeight);
        item->setGeometry(cell);
    }
}
