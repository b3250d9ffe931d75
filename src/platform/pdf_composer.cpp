#include "platform/pdf_composer.h"

#include "utils/errors.h"

#include <QBuffer>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <numeric>

namespace Pdf {

// ---------------------------------------------------------------------------
// Faces and formats

Font::Font() : m_family(QStringLiteral("Helvetica")) {}

Font Font::helvetica() { return Font(); }

Font Font::trueType(const QString &path)
{
    static QHash<QString, Font> loaded;
    if (const auto it = loaded.constFind(path); it != loaded.constEnd())
        return *it;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemException(QStringLiteral("Não foi possível abrir a fonte %1: %2").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    const QRawFont raw(data, 12);
    if (!raw.isValid() || QFontDatabase::addApplicationFontFromData(data) < 0)
        throw FileSystemException(QStringLiteral("O arquivo %1 não é uma fonte TrueType válida").arg(path));

    Font font;
    font.m_standard = false;
    font.m_family = raw.familyName();
    font.m_styleName = raw.styleName();
    loaded.insert(path, font);
    return font;
}

Image Image::fromFile(const QString &path, qreal width, qreal height)
{
    QImage image(path);
    if (image.isNull())
        throw FileSystemException(QStringLiteral("Não foi possível ler a imagem %1").arg(path));
    return Image(std::move(image), width, height);
}

PageFormat PageFormat::a4(QMarginsF margins) { return {QPageSize(QPageSize::A4), QPageLayout::Portrait, margins}; }

PageFormat PageFormat::a4Landscape(QMarginsF margins)
{
    return {QPageSize(QPageSize::A4), QPageLayout::Landscape, margins};
}

QSizeF PageFormat::pointSize() const
{
    return QPageLayout(size, orientation, QMarginsF()).fullRect(QPageLayout::Point).size();
}

void Document::addFlow(PageFormat format, std::vector<Block> body, PageDecoration header, PageDecoration footer)
{
    m_sections.push_back({std::move(format), std::move(body), std::move(header), std::move(footer), false});
}

void Document::addPage(PageFormat format, std::vector<Block> body, PageDecoration header, PageDecoration footer)
{
    m_sections.push_back({std::move(format), std::move(body), std::move(header), std::move(footer), true});
}

namespace {

using Section = Document::Section;

// ---------------------------------------------------------------------------
// Text

QFont toQFont(const TextStyle &style)
{
    static const bool substituted = [] {
        // Helvetica itself is rarely installed; these share its metrics.
        QFont::insertSubstitutions(QStringLiteral("Helvetica"),
                                   {QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Nimbus Sans"), QStringLiteral("Nimbus Sans L"),
                                    QStringLiteral("TeX Gyre Heros")});
        return true;
    }();
    Q_UNUSED(substituted);

    QFont font(style.font.family());
    if (style.font.isStandard()) {
        font.setStyleHint(QFont::Helvetica);
        font.setBold(style.bold);
        font.setItalic(style.italic);
    } else {
        font.setStyleName(style.font.styleName());
    }
    font.setPointSizeF(style.size > 0 ? style.size : 1);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString lines(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    out.replace(QLatin1Char('\n'), QChar::LineSeparator);
    return out;
}

struct Ctx {
    QPaintDevice *device;
};

struct LaidText {
    std::unique_ptr<QTextLayout> layout;
    qreal width = 0; // widest line
    qreal height = 0;
};

LaidText layoutText(const QString &text, const TextStyle &style, qreal width, Qt::Alignment align,
                    const Ctx &ctx, QTextOption::WrapMode wrap = QTextOption::WrapAtWordBoundaryOrAnywhere)
{
    LaidText result;
    result.layout = std::make_unique<QTextLayout>(lines(text), toQFont(style), ctx.device);
    QTextOption option;
    option.setWrapMode(wrap);
    option.setAlignment(align & (Qt::AlignHorizontal_Mask));
    option.setUseDesignMetrics(true);
    result.layout->setTextOption(option);
    result.layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = result.layout->createLine(); line.isValid(); line = result.layout->createLine()) {
        line.setLineWidth(qMax<qreal>(0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
        result.width = qMax(result.width, line.naturalTextWidth());
    }
    result.layout->endLayout();
    result.height = y;
    return result;
}

constexpr qreal unbounded = 1e6;

qreal textNaturalWidth(const QString &text, const TextStyle &style, const Ctx &ctx)
{
    return layoutText(text, style, unbounded, Qt::AlignLeft, ctx, QTextOption::NoWrap).width;
}

// The widest word: what the text needs so that no word is broken.
qreal textMinimumWidth(const QString &text, const TextStyle &style, const Ctx &ctx)
{
    return layoutText(text, style, 0, Qt::AlignLeft, ctx, QTextOption::WordWrap).width;
}

qreal textHeight(const QString &text, const TextStyle &style, qreal width, const Ctx &ctx)
{
    return layoutText(text, style, width, Qt::AlignLeft, ctx).height;
}

void drawText(QPainter &p, const QString &text, const TextStyle &style, const QRectF &rect, Qt::Alignment align,
              const Ctx &ctx)
{
    const LaidText laid = layoutText(text, style, rect.width(), align, ctx);
    qreal top = rect.top();
    if (align & Qt::AlignVCenter)
        top += (rect.height() - laid.height) / 2;
    else if (align & Qt::AlignBottom)
        top += rect.height() - laid.height;
    p.save();
    p.setPen(style.color);
    laid.layout->draw(&p, QPointF(rect.left(), top));
    p.restore();
}

// ---------------------------------------------------------------------------
// Lines are filled shapes: the PDF engine turns thin pens into hairlines of
// its own choosing, and a line must print as wide as the document says.

// A frame of `border.width` centred on the rectangle's edges.
void strokeRect(QPainter &p, const QRectF &rect, const Border &border)
{
    const qreal w = border.width, h = w / 2;
    p.fillRect(QRectF(rect.left() - h, rect.top() - h, rect.width() + w, w), border.color);
    p.fillRect(QRectF(rect.left() - h, rect.bottom() - h, rect.width() + w, w), border.color);
    p.fillRect(QRectF(rect.left() - h, rect.top() + h, w, rect.height() - w), border.color);
    p.fillRect(QRectF(rect.right() - h, rect.top() + h, w, rect.height() - w), border.color);
}

// ---------------------------------------------------------------------------
// Tables

struct TableGeometry {
    int columns = 0;
    std::vector<qreal> widths;
    std::vector<qreal> heights;
};

int headerCount(const Table &t) { return std::clamp(t.headerRows, 0, int(t.rows.size())); }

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
    const auto &list = row < headerCount(t) && !t.headerAlignments.empty() ? t.headerAlignments : t.columnAlignments;
    if (column < int(list.size()))
        align = list[size_t(column)];
    if (!(align & Qt::AlignHorizontal_Mask))
        align |= Qt::AlignLeft;
    if (!(align & Qt::AlignVertical_Mask))
        align |= Qt::AlignVCenter;
    return align;
}

std::vector<qreal> contentWidths(const Table &t, int columns, qreal width, const Ctx &ctx)
{
    const qreal pad = t.cellPadding.left() + t.cellPadding.right();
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
    if (sumMost <= width) { // everything fits: spread over the full width in proportion
        for (size_t c = 0; c < most.size(); ++c)
            most[c] = sumMost > 0 ? most[c] * width / sumMost : width / columns;
        return most;
    }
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

TableGeometry tableGeometry(const Table &t, qreal width, const Ctx &ctx)
{
    TableGeometry g;
    g.columns = int(t.columnWidths.size());
    for (const QStringList &row : t.rows)
        g.columns = qMax(g.columns, int(row.size()));
    if (g.columns == 0)
        return g;

    if (!t.columnWidths.empty()) {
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
            const QString text = c < t.rows[r].size() ? t.rows[r][c] : QString();
            const qreal inner = g.widths[size_t(c)] - t.cellPadding.left() - t.cellPadding.right();
            height = qMax(height, textHeight(text, cellStyle(t, r, c, scratch), inner, ctx) + t.cellPadding.top() +
                                      t.cellPadding.bottom());
        }
        g.heights.push_back(height);
    }
    return g;
}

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
        if (t.border && t.border->width > 0)
            strokeRect(p, cell, *t.border);
        x += cell.width();
    }
    return height;
}

// ---------------------------------------------------------------------------
// Blocks: natural width, height at a width, painting

qreal naturalWidth(const Block &block, qreal maxWidth, const Ctx &ctx);
qreal heightFor(const Block &block, qreal width, const Ctx &ctx);
void paintBlock(QPainter &p, const Block &block, const QRectF &rect, const Ctx &ctx);

QSizeF imageSize(const Image &img, qreal maxWidth)
{
    if (img.image.isNull())
        return {};
    const qreal iw = img.image.width(), ih = img.image.height();
    QSizeF size(iw, ih);
    if (img.width > 0 && img.height > 0)
        size = {img.width, img.height};
    else if (img.width > 0)
        size = {img.width, img.width * ih / iw};
    else if (img.height > 0)
        size = {img.height * iw / ih, img.height};
    if (size.width() > maxWidth && size.width() > 0)
        size = {maxWidth, size.height() * maxWidth / size.width()};
    return size;
}

qreal boxInset(const Box &box, Qt::Orientation o)
{
    const qreal border = box.border ? box.border->width : 0;
    return o == Qt::Horizontal ? box.padding.left() + box.padding.right() + 2 * border
                               : box.padding.top() + box.padding.bottom() + 2 * border;
}

qreal boxWidthIn(const Box &box, qreal place) { return box.width > 0 ? qMin(box.width, place) : place; }

std::vector<qreal> rowWidths(const Row &row, qreal width, const Ctx &ctx)
{
    const size_t n = row.children.size();
    std::vector<qreal> widths(n, 0);
    qreal free = width - row.spacing * qreal(n > 0 ? n - 1 : 0);
    qreal flexTotal = 0;
    for (size_t i = 0; i < n; ++i) {
        if (const auto *e = std::get_if<Expanded>(&row.children[i].node)) {
            flexTotal += qMax<qreal>(0, e->flex);
            continue;
        }
        widths[i] = naturalWidth(row.children[i], qMax<qreal>(0, free), ctx);
        free -= widths[i];
    }
    if (flexTotal > 0) {
        for (size_t i = 0; i < n; ++i) {
            if (const auto *e = std::get_if<Expanded>(&row.children[i].node))
                widths[i] = qMax<qreal>(0, free) * qMax<qreal>(0, e->flex) / flexTotal;
        }
    }
    return widths;
}

bool hasExpanded(const Row &row)
{
    return std::any_of(row.children.begin(), row.children.end(),
                       [](const Block &b) { return std::holds_alternative<Expanded>(b.node); });
}

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// clang before 17 deduces no aggregate's arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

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
                const qreal inset = boxInset(b, Qt::Horizontal);
                const qreal inner = b.child ? naturalWidth(*b.child.get(), qMax<qreal>(0, maxWidth - inset), ctx) : 0;
                return qMin(maxWidth, inner + inset);
            },
            [&](const Table &) { return maxWidth; },
        },
        block.node);
}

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
                qreal total = c.spacing * qreal(c.children.empty() ? 0 : c.children.size() - 1);
                for (const Block &child : c.children) {
                    const qreal w = c.crossAlign == Align::Stretch ? width : naturalWidth(child, width, ctx);
                    total += heightFor(child, w, ctx);
                }
                return total;
            },
            [&](const Box &b) {
                if (b.height > 0)
                    return b.height;
                const qreal inner = qMax<qreal>(0, boxWidthIn(b, width) - boxInset(b, Qt::Horizontal));
                return (b.child ? heightFor(*b.child.get(), inner, ctx) : 0) + boxInset(b, Qt::Vertical);
            },
            [&](const Table &t) {
                const TableGeometry g = tableGeometry(t, width, ctx);
                return std::accumulate(g.heights.begin(), g.heights.end(), 0.0);
            },
        },
        block.node);
}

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

void paintBlock(QPainter &p, const Block &block, const QRectF &rect, const Ctx &ctx)
{
    std::visit(
        Overloaded{
            [&](const Text &t) { drawText(p, t.text, t.style, rect, t.align | Qt::AlignTop, ctx); },
            [&](const Spacer &) {},
            [&](const Divider &d) {
                const qreal y = rect.top() + (qMax(d.height, d.thickness) - d.thickness) / 2;
                p.fillRect(QRectF(rect.left(), y, rect.width(), d.thickness), d.color);
            },
            [&](const Image &i) {
                const QSizeF box = imageSize(i, rect.width());
                if (box.isEmpty())
                    return;
                QSizeF fitted = i.image.size().toSizeF();
                fitted.scale(box, Qt::KeepAspectRatio);
                QPointF at = rect.topLeft();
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
                if (!hasExpanded(r) && n > 0) {
                    const qreal used = std::accumulate(widths.begin(), widths.end(), r.spacing * qreal(n - 1));
                    const qreal spare = qMax<qreal>(0, rect.width() - used);
                    if (r.mainAlign == MainAlign::Center)
                        x += spare / 2;
                    else if (r.mainAlign == MainAlign::End)
                        x += spare;
                    else if (r.mainAlign == MainAlign::SpaceBetween && n > 1)
                        gap += spare / qreal(n - 1);
                }
                for (size_t i = 0; i < n; ++i) {
                    const Block &child = r.children[i];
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
                if (b.height > 0)
                    outer.setHeight(b.height);
                const qreal border = b.border ? b.border->width : 0;
                // The border lies inside the box; the background fills what it encloses.
                QPainterPath outside, inside;
                outside.addRoundedRect(outer, b.radius, b.radius);
                const QRectF within = outer.adjusted(border, border, -border, -border);
                const qreal innerRadius = qMax<qreal>(0, b.radius - border);
                inside.addRoundedRect(within, innerRadius, innerRadius);
                p.save();
                p.setRenderHint(QPainter::Antialiasing);
                if (b.background.alpha() > 0)
                    p.fillPath(inside, b.background);
                if (border > 0)
                    p.fillPath(outside.subtracted(inside), b.border->color);
                p.restore();
                if (b.child) {
                    const QRectF inner = outer.adjusted(border, border, -border, -border).marginsRemoved(b.padding);
                    const qreal h = b.height > 0 ? inner.height() : heightFor(*b.child.get(), inner.width(), ctx);
                    paintBlock(p, *b.child.get(), QRectF(inner.topLeft(), QSizeF(inner.width(), h)), ctx);
                }
            },
            [&](const Table &t) {
                const TableGeometry g = tableGeometry(t, rect.width(), ctx);
                QPointF at = rect.topLeft();
                for (int r = 0; r < t.rows.size(); ++r)
                    at.ry() += paintTableRow(p, t, g, r, at, ctx);
            },
        },
        block.node);
}

// ---------------------------------------------------------------------------
// Pages

struct PlacedBlock {
    const Block *block;
    QRectF rect;
};

struct PlacedRows {
    const Table *table;
    std::shared_ptr<const TableGeometry> geometry;
    std::vector<int> rows;
    QPointF origin;
    qreal height = 0;
};

struct LaidPage {
    const Section *section;
    QRectF content;   // inside the margins
    QRectF body;      // between header and footer
    std::vector<std::variant<PlacedBlock, PlacedRows>> items;
};

QPageLayout pageLayout(const PageFormat &format)
{
    return QPageLayout(format.size, format.orientation, QMarginsF(), QPageLayout::Point);
}

void layoutSection(const Section &section, std::vector<LaidPage> &pages, const Ctx &ctx)
{
    const bool singlePage = section.singlePage;
    const QRectF content = QRectF(QPointF(0, 0), section.format.pointSize()).marginsRemoved(section.format.margins);
    const qreal width = content.width();
    const PageInfo probe{1, 1};
    const qreal headerHeight = section.header ? heightFor(section.header(probe), width, ctx) : 0;
    const qreal footerHeight = section.footer ? heightFor(section.footer(probe), width, ctx) : 0;
    const QRectF body(content.left(), content.top() + headerHeight, width,
                      qMax<qreal>(0, content.height() - headerHeight - footerHeight));

    qreal y = 0;
    bool pageUsed = false;
    auto newPage = [&] {
        pages.push_back(LaidPage{&section, content, body, {}});
        y = body.top();
        pageUsed = false;
    };
    auto fits = [&](qreal height) { return singlePage || !pageUsed || y + height <= body.bottom() + 0.01; };
    newPage();

    for (const Block &block : section.body) {
        if (std::holds_alternative<PageBreak>(block.node)) {
            if (!singlePage && pageUsed)
                newPage();
            continue;
        }
        if (const auto *table = std::get_if<Table>(&block.node)) {
            auto geometry = std::make_shared<const TableGeometry>(tableGeometry(*table, width, ctx));
            const int header = headerCount(*table);
            const int total = int(table->rows.size());
            qreal headerHeight = 0;
            for (int r = 0; r < header; ++r)
                headerHeight += geometry->heights[size_t(r)];

            if (!fits(headerHeight + (header < total ? geometry->heights[size_t(header)] : 0)))
                newPage();
            PlacedRows slice{table, geometry, {}, QPointF(body.left(), y), 0};
            auto addRow = [&](int r) {
                slice.rows.push_back(r);
                slice.height += geometry->heights[size_t(r)];
                y += geometry->heights[size_t(r)];
            };
            for (int r = 0; r < header; ++r)
                addRow(r);
            pageUsed = true;
            bool sliceHasBody = false;
            for (int r = header; r < total; ++r) {
                if (sliceHasBody && !singlePage && y + geometry->heights[size_t(r)] > body.bottom() + 0.01) {
                    pages.back().items.push_back(std::move(slice));
                    newPage();
                    slice = PlacedRows{table, geometry, {}, QPointF(body.left(), y), 0};
                    if (table->repeatHeader)
                        for (int h = 0; h < header; ++h)
                            addRow(h);
                    pageUsed = true;
                }
                addRow(r);
                sliceHasBody = true;
            }
            pages.back().items.push_back(std::move(slice));
            continue;
        }
        const qreal height = heightFor(block, width, ctx);
        if (!fits(height))
            newPage();
        pages.back().items.push_back(PlacedBlock{&block, QRectF(body.left(), y, width, height)});
        y += height;
        pageUsed = true;
    }
}

void paintPage(QPainter &p, const LaidPage &page, const PageInfo &info, const Ctx &ctx)
{
    const Section &section = *page.section;
    const QRectF &content = page.content;
    if (section.header) {
        const Block header = section.header(info);
        paintBlock(p, header, QRectF(content.left(), content.top(), content.width(),
                                     heightFor(header, content.width(), ctx)), ctx);
    }
    if (section.footer) {
        const Block footer = section.footer(info);
        const qreal h = heightFor(footer, content.width(), ctx);
        paintBlock(p, footer, QRectF(content.left(), content.bottom() - h, content.width(), h), ctx);
    }

    // What runs past the body's foot is cut off there (lines on the body's
    // side edges keep their full width).
    const QRectF clip(0, page.body.top() - 1, 1e5, page.body.height() + 2);
    for (const auto &item : page.items) {
        const qreal bottom = std::visit(
            Overloaded{[](const PlacedBlock &b) { return b.rect.bottom(); },
                       [](const PlacedRows &r) { return r.origin.y() + r.height; }},
            item);
        p.save();
        if (bottom > page.body.bottom() + 0.01)
            p.setClipRect(clip);
        std::visit(Overloaded{[&](const PlacedBlock &b) { paintBlock(p, *b.block, b.rect, ctx); },
                              [&](const PlacedRows &r) {
                                  QPointF at = r.origin;
                                  for (int row : r.rows)
                                      at.ry() += paintTableRow(p, *r.table, *r.geometry, row, at, ctx);
                              }},
                   item);
        p.restore();
    }
}

} // namespace

QByteArray Document::toPdf() const
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        // One device unit is one point.
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("Intranet Varena"));
        writer.setPageLayout(pageLayout(m_sections.empty() ? PageFormat::a4() : m_sections.front().format));
        const Ctx ctx{&writer};

        std::vector<LaidPage> pages;
        for (const Section &section : m_sections)
            layoutSection(section, pages, ctx);

        QPainter painter;
        if (!painter.begin(&writer))
            throw PlainException(QStringLiteral("Não foi possível gerar o PDF"));
        const int count = int(pages.size());
        for (int i = 0; i < count; ++i) {
            if (i > 0) {
                writer.setPageLayout(pageLayout(pages[size_t(i)].section->format));
                writer.newPage();
            }
            paintPage(painter, pages[size_t(i)], PageInfo{i + 1, count}, ctx);
        }
        painter.end();
    }
    return buffer.data();
}

} // namespace Pdf
