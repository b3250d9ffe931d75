/*
 * Measures blocks and paints them into rectangles. Three functions visit the block's variant: one
 * gives the width a block would take, one its height at a given width, one draws it; containers
 * call them again for their children. No size is stored between measuring and painting, so both
 * sides work through the same helpers for images, row widths and box insets. A change made on one
 * side alone would leave children painted outside the space reserved for them. Wrapping text and
 * laying out table cells are left to the text and table functions called from here.
 */
#include "platform/pdf_layout.h"

#include "utils/errors.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <numeric>

// Blocks: the natural width of each kind, its height at a width, and its
// painting in a rectangle.

namespace Pdf {

Image Image::fromFile(const QString &path, qreal width, qreal height)
{
    QImage image(path);
    if (image.isNull())
        throw FileSystemException(QStringLiteral("Não foi possível ler a imagem %1").arg(path));
    return Image(std::move(image), width, height);
}

namespace Layout {

namespace {

// Gives the box reserved for the picture, not the size it is drawn at. When both width and height
// are set the box may have other proportions than the picture, and paintBlock then fits the
// picture inside it.
QSizeF imageSize(const Image &img, qreal maxWidth)
{
    // A null image measures 0 by 0, so leaving here also keeps the divisions by iw and ih below
    // from dividing by zero.
    if (img.image.isNull())
        return {};
    const qreal iw = img.image.width(), ih = img.image.height();
    QSizeF size(iw, ih);
    // A 200 by 100 pixel picture with only width 50 gets a 50 by 25 box; with only height 50 it
    // gets 100 by 50.
    if (img.width > 0 && img.height > 0)
        size = {img.width, img.height};
    else if (img.width > 0)
        size = {img.width, img.width * ih / iw};
    else if (img.height > 0)
        size = {img.height * iw / ih, img.height};
    // Height shrinks by the same factor as width: a 400 by 200 box in a place 300 wide becomes 300
    // by 150.
    if (size.width() > maxWidth && size.width() > 0)
        size = {maxWidth, size.height() * maxWidth / size.width()};
    return size;
}

// The border counts twice because it takes room inside both opposite edges: padding of 5 on each
// side and a border of 1 give 12.
qreal boxInset(const Box &box, Qt::Orientation o)
{
    const qreal border = box.border ? box.border->width : 0;
    return o == Qt::Horizontal ? box.padding.left() + box.padding.right() + 2 * border
                               : box.padding.top() + box.padding.bottom() + 2 * border;
}

qreal boxWidthIn(const Box &box, qreal place) { return box.width > 0 ? qMin(box.width, place) : place; }

// Works in two passes. Fixed children are measured from left to right, each offered only what the
// earlier ones left; Expanded children then split the rest. With width 100, spacing 10, one child
// of width 20 and two Expanded of flex 1 and 3, 60 is left and they get 15 and 45.
std::vector<qreal> rowWidths(const Row &row, qreal width, const Ctx &ctx)
{
    const size_t n = row.children.size();
    std::vector<qreal> widths(n, 0);
    // The count is unsigned, so n - 1 would wrap to a huge number for an empty row without the
    // test.
    qreal free = width - row.spacing * qreal(n > 0 ? n - 1 : 0);
    qreal flexTotal = 0;
    for (size_t i = 0; i < n; ++i) {
        if (const auto *e = std::get_if<Expanded>(&row.children[i].node)) {
            // A negative flex counts as zero here and again in the second pass, so the shares
            // still add up to the free width.
            flexTotal += qMax<qreal>(0, e->flex);
            continue;
        }
        // A child that reports the whole offer, such as a Divider or a Table, leaves nothing for
        // the children after it.
        widths[i] = naturalWidth(row.children[i], qMax<qreal>(0, free), ctx);
        free -= widths[i];
    }
    // When the flexes add up to zero, Expanded children keep width 0 and the division is skipped.
    if (flexTotal > 0) {
        for (size_t i = 0; i < n; ++i) {
            if (const auto *e = std::get_if<Expanded>(&row.children[i].node))
                widths[i] = qMax<qreal>(0, free) * qMax<qreal>(0, e->flex) / flexTotal;
        }
    }
    return widths;
}

// An Expanded of flex 0 counts too: its presence alone makes the row claim the full width and
// turns mainAlign off.
bool hasExpanded(const Row &row)
{
    return std::any_of(row.children.begin(), row.children.end(),
                       [](const Block &b) { return std::holds_alternative<Expanded>(b.node); });
}

// For 100 of space and 40 used, Center gives 30 and End gives 60. Stretch falls to the default,
// since a stretched child already starts at the edge.
qreal crossOffset(Align align, qreal space, qreal used)
{
    switch (align) {
    case Align::Center:
        return (space - used) / 2;
    case Align::End:
        return space - used;
    default:
        return 0;
    }
}

} // namespace

// The width a block takes in a row, or in a column that doesn't stretch its children. Results are
// capped at maxWidth, which rowWidths relies on when it subtracts them from the free width.
qreal naturalWidth(const Block &block, qreal maxWidth, const Ctx &ctx)
{
    return std::visit(
        Overloaded{
            [&](const Text &t) { return qMin(maxWidth, textNaturalWidth(t.text, t.style, ctx)); },
            [&](const Spacer &s) { return qMin(maxWidth, s.width); },
            [&](const Divider &) { return maxWidth; },
            [&](const Image &i) { return imageSize(i, maxWidth).width(); },
            [&](const PageBreak &) { return qreal(0); },
            [&](const Row &r) {
                if (hasExpanded(r))
                    return maxWidth;
                const auto widths = rowWidths(r, maxWidth, ctx);
                const qreal gaps = r.spacing * qreal(widths.empty() ? 0 : widths.size() - 1);
                // The gaps are the starting value of the sum. They are not capped by rowWidths and
                // may alone exceed the place, hence the qMin.
                return qMin(maxWidth, std::accumulate(widths.begin(), widths.end(), gaps));
            },
            [&](const Expanded &e) { return e.child ? naturalWidth(*e.child.get(), maxWidth, ctx) : qreal(0); },
            [&](const Column &c) {
                qreal widest = 0;
                for (const Block &child : c.children)
                    widest = qMax(widest, naturalWidth(child, maxWidth, ctx));
                return widest;
            },
            [&](const Box &b) {
                if (b.width > 0)
                    return qMin(maxWidth, b.width);
                // The inset comes off before the child is asked and goes back on afterwards: a
                // child 30 wide with an inset of 12 makes a box of 42.
                const qreal inset = boxInset(b, Qt::Horizontal);
                const qreal inner = b.child ? naturalWidth(*b.child.get(), qMax<qreal>(0, maxWidth - inset), ctx) : 0;
                return qMin(maxWidth, inner + inset);
            },
            [&](const Table &) { return maxWidth; },
        },
        block.node);
}

// The width must be the one the block will be painted at, because wrapped text grows taller as it
// gets narrower.
qreal heightFor(const Block &block, qreal width, const Ctx &ctx)
{
    return std::visit(
        Overloaded{
            [&](const Text &t) { return textHeight(t.text, t.style, width, ctx); },
            [&](const Spacer &s) { return s.height; },
            [&](const Divider &d) { return qMax(d.height, d.thickness); },
            [&](const Image &i) { return imageSize(i, width).height(); },
            [&](const PageBreak &) { return qreal(0); },
            [&](const Row &r) {
                const auto widths = rowWidths(r, width, ctx);
                qreal tallest = 0;
                for (size_t i = 0; i < widths.size(); ++i)
                    tallest = qMax(tallest, heightFor(r.children[i], widths[i], ctx));
                return tallest;
            },
            [&](const Expanded &e) { return e.child ? heightFor(*e.child.get(), width, ctx) : qreal(0); },
            [&](const Column &c) {
                // Spacing goes between children only: heights 10, 20 and 30 with spacing 5 make
                // 70.
                qreal total = c.spacing * qreal(c.children.empty() ? 0 : c.children.size() - 1);
                for (const Block &child : c.children) {
                    // paintBlock chooses a child's width by the same test; the two must stay alike
                    // or the text would wrap differently from what was measured.
                    const qreal w = c.crossAlign == Align::Stretch ? width : naturalWidth(child, width, ctx);
                    total += heightFor(child, w, ctx);
                }
                return total;
            },
            [&](const Box &b) {
                // A fixed height already includes padding and border, and the child's own height
                // is then ignored.
                if (b.height > 0)
                    return b.height;
                const qreal inner = qMax<qreal>(0, boxWidthIn(b, width) - boxInset(b, Qt::Horizontal));
                return (b.child ? heightFor(*b.child.get(), inner, ctx) : 0) + boxInset(b, Qt::Vertical);
            },
            [&](const Table &t) {
                const TableGeometry g = tableGeometry(t, width, ctx);
                // The start value is 0.0 because the sum takes its type; an integer 0 would drop
                // the fraction after every row.
                return std::accumulate(g.heights.begin(), g.heights.end(), 0.0);
            },
        },
        block.node);
}

// Expects a rect whose height came from heightFor at the same width, or a taller one from a
// stretching parent. No clip is set here; paintPage does that for items that run past the body.
void paintBlock(QPainter &p, const Block &block, const QRectF &rect, const Ctx &ctx)
{
    std::visit(
        Overloaded{
            [&](const Text &t) { drawText(p, t.text, t.style, rect, t.align | Qt::AlignTop, ctx); },
            [&](const Spacer &) {},
            [&](const Divider &d) {
                // With height 9 and thickness 1 the line starts 4 below the top. A line thicker
                // than the height starts right at the top.
                const qreal y = rect.top() + (qMax(d.height, d.thickness) - d.thickness) / 2;
                p.fillRect(QRectF(rect.left(), y, rect.width(), d.thickness), d.color);
            },
            [&](const Image &i) {
                const QSizeF box = imageSize(i, rect.width());
                if (box.isEmpty())
                    return;
                // A 200 by 100 picture in a 100 by 100 box is drawn 100 by 50, starting 25 below
                // the top of the box.
                QSizeF fitted = i.image.size().toSizeF();
                fitted.scale(box, Qt::KeepAspectRatio);
                QPointF at = rect.topLeft();
                // Alignment moves the box sideways within the rect; only afterwards is the picture
                // centred in the box. Vertical flags are not looked at.
                if (i.align & Qt::AlignHCenter)
                    at.rx() += (rect.width() - box.width()) / 2;
                else if (i.align & Qt::AlignRight)
                    at.rx() += rect.width() - box.width();
                at += QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2);
                p.save();
                p.setRenderHint(QPainter::SmoothPixmapTransform);
                p.drawImage(QRectF(at, fitted), i.image);
                p.restore();
            },
            [&](const PageBreak &) {},
            [&](const Row &r) {
                const auto widths = rowWidths(r, rect.width(), ctx);
                const size_t n = widths.size();
                qreal gap = r.spacing;
                qreal x = rect.left();
                // Testing n also keeps n - 1 from wrapping when the row is empty.
                if (!hasExpanded(r) && n > 0) {
                    const qreal used = std::accumulate(widths.begin(), widths.end(), r.spacing * qreal(n - 1));
                    const qreal spare = qMax<qreal>(0, rect.width() - used);
                    // With 60 to spare, Center shifts the row by 30 and End by 60, while
                    // SpaceBetween with three children widens both gaps by 30. A single child
                    // under SpaceBetween stays at the start.
                    if (r.mainAlign == MainAlign::Center)
                        x += spare / 2;
                    else if (r.mainAlign == MainAlign::End)
                        x += spare;
                    else if (r.mainAlign == MainAlign::SpaceBetween && n > 1)
                        gap += spare / qreal(n - 1);
                }
                for (size_t i = 0; i < n; ++i) {
                    const Block &child = r.children[i];
                    // A stretched child gets the full height of the row; any other gets its own
                    // height, so that crossOffset can place it.
                    qreal h = rect.height();
                    if (r.crossAlign != Align::Stretch)
                        h = heightFor(child, widths[i], ctx);
                    const qreal y = rect.top() + crossOffset(r.crossAlign, rect.height(), h);
                    paintBlock(p, child, QRectF(x, y, widths[i], h), ctx);
                    x += widths[i] + gap;
                }
            },
            [&](const Expanded &e) {
                if (e.child)
                    paintBlock(p, *e.child.get(), rect, ctx);
            },
            [&](const Column &c) {
                qreal y = rect.top();
                for (const Block &child : c.children) {
                    const qreal w =
                        c.crossAlign == Align::Stretch ? rect.width() : naturalWidth(child, rect.width(), ctx);
                    const qreal h = heightFor(child, w, ctx);
                    const qreal x = rect.left() + crossOffset(c.crossAlign, rect.width(), w);
                    paintBlock(p, child, QRectF(x, y, w, h), ctx);
                    y += h + c.spacing;
                }
            },
            [&](const Box &b) {
                QRectF outer = rect;
                outer.setWidth(boxWidthIn(b, rect.width()));
                if (b.align & Qt::AlignHCenter)
                    outer.moveLeft(rect.left() + (rect.width() - outer.width()) / 2);
                else if (b.align & Qt::AlignRight)
                    outer.moveRight(rect.right());
                // A fixed height wins over the rect's, even when a row stretches its children.
                if (b.height > 0)
                    outer.setHeight(b.height);
                const qreal border = b.border ? b.border->width : 0;
                // The border lies inside the box; the background fills what it encloses.
                QPainterPath outside, inside;
                outside.addRoundedRect(outer, b.radius, b.radius);
                const QRectF within = outer.adjusted(border, border, -border, -border);
                // Reducing the radius by the border keeps the band even round the corners: radius
                // 6 with a border of 2 gives an inner radius of 4. A border thicker than the
                // radius gives square inner corners.
                const qreal innerRadius = qMax<qreal>(0, b.radius - border);
                inside.addRoundedRect(within, innerRadius, innerRadius);
                p.save();
                p.setRenderHint(QPainter::Antialiasing);
                if (b.background.alpha() > 0)
                    p.fillPath(inside, b.background);
                // A positive width also means that b.border holds a value, so it can be
                // dereferenced here.
                if (border > 0)
                    p.fillPath(outside.subtracted(inside), b.border->color);
                p.restore();
                if (b.child) {
                    const QRectF inner = outer.adjusted(border, border, -border, -border).marginsRemoved(b.padding);
                    // In a box of fixed height the child gets all the inner height, so a row
                    // inside can align against it. Otherwise it gets its measured height, even if
                    // the box itself was stretched.
                    const qreal h = b.height > 0 ? inner.height() : heightFor(*b.child.get(), inner.width(), ctx);
                    paintBlock(p, *b.child.get(), QRectF(inner.topLeft(), QSizeF(inner.width(), h)), ctx);
                }
            },
            [&](const Table &t) {
                // Draws the whole table in one go, as for a table nested in another block. Tables
                // at the top level of a section are painted row by row in paintPage.
                const TableGeometry g = tableGeometry(t, rect.width(), ctx);
                QPointF at = rect.topLeft();
                for (int r = 0; r < t.rows.size(); ++r)
                    at.ry() += paintTableRow(p, t, g, r, at, ctx);
            },
        },
        block.node);
}

} // namespace Layout

} // namespace Pdf
