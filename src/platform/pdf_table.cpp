/*
 * Works a table out in two stages and then draws it row by row. tableGeometry settles the column
 * widths first, since the height of wrapped text depends on the width it gets, and only then the
 * row heights. paintTableRow draws from those stored numbers, so it needs the geometry made from
 * the same table. Both pick a cell's style through cellStyle, which keeps the drawn text in step
 * with the measured text.
 */
#include "platform/pdf_layout.h"

#include <QPainter>

#include <algorithm>
#include <numeric>

// Tables: column widths, row heights and a row painted.

namespace Pdf::Layout {

namespace {

// Lines are filled shapes: the PDF engine turns thin pens into hairlines of
// its own choosing, and a line must print as wide as the document says.

// A frame of `border.width` centred on the rectangle's edges.
void strokeRect(QPainter &p, const QRectF &rect, const Border &border)
{
    // The horizontal strips own the corners and the vertical ones fit between them, so one frame
    // paints no spot twice. With width 2 on a 100 by 50 cell at (0, 0), the top strip starts at
    // (-1, -1) and is 102 wide, and the left one runs from y 1 to 49.
    const qreal w = border.width, h = w / 2;
    p.fillRect(QRectF(rect.left() - h, rect.top() - h, rect.width() + w, w), border.color);
    p.fillRect(QRectF(rect.left() - h, rect.bottom() - h, rect.width() + w, w), border.color);
    p.fillRect(QRectF(rect.left() - h, rect.top() + h, w, rect.height() - w), border.color);
    p.fillRect(QRectF(rect.right() - h, rect.top() + h, w, rect.height() - w), border.color);
}

// The result refers either into the table or to `scratch`, so it holds only until `scratch` is
// used for another cell. Header rows ignore the column styles.
const TextStyle &cellStyle(const Table &t, int row, int column, TextStyle &scratch)
{
    if (row < headerCount(t)) {
        scratch = t.headerStyle ? *t.headerStyle : t.style.withBold();
        return scratch;
    }
    if (column < int(t.columnStyles.size()) && t.columnStyles[size_t(column)])
        return *t.columnStyles[size_t(column)];
    return t.style;
}

Qt::Alignment cellAlignment(const Table &t, int row, int column)
{
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
    // A header list that is not empty replaces the column list as a whole: header columns past its
    // end get the default, not the column's alignment.
    const auto &list = row < headerCount(t) && !t.headerAlignments.empty() ? t.headerAlignments : t.columnAlignments;
    if (column < int(list.size()))
        align = list[size_t(column)];
    // An entry may name one direction only; AlignRight alone becomes right and vertically centred.
    if (!(align & Qt::AlignHorizontal_Mask))
        align |= Qt::AlignLeft;
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignVCenter;
    return align;
}

std::vector<qreal> contentWidths(const Table &t, int columns, qreal width, const Ctx &ctx)
{
    const qreal pad = t.cellPadding.left() + t.cellPadding.right();
    // Starting from the padding keeps room for it in columns whose cells are empty or missing.
    std::vector<qreal> most(static_cast<size_t>(columns), pad), least(static_cast<size_t>(columns), pad);
    TextStyle scratch;
    for (int r = 0; r < t.rows.size(); ++r) {
        const QStringList &row = t.rows[r];
        for (int c = 0; c < row.size(); ++c) {
            const TextStyle &style = cellStyle(t, r, c, scratch);
            most[size_t(c)] = qMax(most[size_t(c)], textNaturalWidth(row[c], style, ctx) + pad);
            least[size_t(c)] = qMax(least[size_t(c)], textMinimumWidth(row[c], style, ctx) + pad);
        }
    }
    const qreal sumMost = std::accumulate(most.begin(), most.end(), 0.0);
    const qreal sumLeast = std::accumulate(least.begin(), least.end(), 0.0);
    // Natural widths of 60 and 40 in a width of 200 become 120 and 80.
    if (sumMost <= width) { // everything fits: spread over the full width in proportion
        for (size_t c = 0; c < most.size(); ++c)
            most[c] = sumMost > 0 ? most[c] * width / sumMost : width / columns;
        return most;
    }
    // Minimum widths of 150 and 50 in a width of 100 become 75 and 25, and words may then be
    // broken.
    if (sumLeast >= width) { // not even the words fit: shrink in proportion
        for (qreal &w : least)
            w = w * width / sumLeast;
        return least;
    }
    // Every word fits. Share the rest evenly, but a column never gets more
    // than its text needs on one line: narrow columns stay unbroken and the
    // wide ones wrap.
    std::vector<qreal> widths = least;
    std::vector<size_t> wanting;
    for (size_t c = 0; c < widths.size(); ++c)
        if (most[c] > least[c])
            wanting.push_back(c);
    qreal spare = width - sumLeast;
    // Each round either settles a column at its full need or hands out the last shares and stops,
    // so the loop ends. With width 300, minimums 50, 50, 50 and needs 60, 100, 400, the first
    // share is 50: two columns settle at 60 and 100, and the third takes the remaining 90 for 140.
    while (!wanting.empty() && spare > 0.01) {
        const qreal share = spare / qreal(wanting.size());
        std::vector<size_t> still;
        for (size_t c : wanting) {
            const qreal want = most[c] - widths[c];
            if (want <= share) {
                widths[c] = most[c];
                spare -= want;
            } else {
                still.push_back(c);
            }
        }
        if (still.size() == wanting.size()) {
            for (size_t c : still)
                widths[c] += share;
            break;
        }
        wanting = std::move(still);
    }
    return widths;
}

} // namespace

int headerCount(const Table &t) { return std::clamp(t.headerRows, 0, int(t.rows.size())); }

TableGeometry tableGeometry(const Table &t, qreal width, const Ctx &ctx)
{
    TableGeometry g;
    g.columns = int(t.columnWidths.size());
    for (const QStringList &row : t.rows)
        g.columns = qMax(g.columns, int(row.size()));
    if (g.columns == 0)
        return g;

    if (!t.columnWidths.empty()) {
        // Given widths are relative shares, and a column without one counts as 1: {2} for three
        // columns in a width of 400 gives 200, 100 and 100. Negative shares count as 0, and if all
        // are 0 the columns are equal.
        std::vector<qreal> shares(size_t(g.columns), 1.0);
        std::copy(t.columnWidths.begin(), t.columnWidths.end(), shares.begin());
        for (qreal &s : shares)
            s = qMax<qreal>(0, s);
        const qreal total = std::accumulate(shares.begin(), shares.end(), 0.0);
        for (qreal s : shares)
            g.widths.push_back(total > 0 ? width * s / total : width / g.columns);
    } else {
        g.widths = contentWidths(t, g.columns, width, ctx);
    }

    TextStyle scratch;
    for (int r = 0; r < t.rows.size(); ++r) {
        qreal height = t.minRowHeight;
        for (int c = 0; c < g.columns; ++c) {
            // Rows may be shorter than the table is wide; their missing cells are measured as
            // empty text.
            const QString text = c < t.rows[r].size() ? t.rows[r][c] : QString();
            const qreal inner = g.widths[size_t(c)] - t.cellPadding.left() - t.cellPadding.right();
            height = qMax(height, textHeight(text, cellStyle(t, r, c, scratch), inner, ctx) + t.cellPadding.top() +
                                      t.cellPadding.bottom());
        }
        g.heights.push_back(height);
    }
    return g;
}

// `r` must index `g.heights`, which stays empty for a table without columns.
qreal paintTableRow(QPainter &p, const Table &t, const TableGeometry &g, int r, QPointF at, const Ctx &ctx)
{
    const qreal height = g.heights[size_t(r)];
    const bool header = r < headerCount(t);
    TextStyle scratch;
    qreal x = at.x();
    for (int c = 0; c < g.columns; ++c) {
        const QRectF cell(x, at.y(), g.widths[size_t(c)], height);
        if (header && t.headerBackground.alpha() > 0)
            p.fillRect(cell, t.headerBackground);
        const QString text = c < t.rows[r].size() ? t.rows[r][c] : QString();
        drawText(p, text, cellStyle(t, r, c, scratch), cell.marginsRemoved(t.cellPadding), cellAlignment(t, r, c), ctx);
        // The frame comes last in each cell. The next cell's header background covers half of this
        // right edge, and that cell's own frame then paints it again.
        if (t.border && t.border->width > 0)
            strokeRect(p, cell, *t.border);
        x += cell.width();
    }
    return height;
}

} // namespace Pdf::Layout
