/*
 * Turns the queued sections into the bytes of a PDF in two passes. Adding a section only stores
 * it; toPdf first lays every section out over pages, then paints them, because headers and footers
 * are given the total page count. The laid pages point into the stored sections instead of copying
 * their blocks, so the sections must stay unchanged until painting ends. Layout and painting share
 * one context tied to the writer, whose resolution is therefore set before anything is measured.
 */
#include "platform/pdf_composer.h"

#include "platform/pdf_layout.h"
#include "utils/errors.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <memory>
#include <variant>

// The page flow: sections laid over pages, then each page painted. Texts,
// tables and the blocks' measuring and painting are in pdf_text.cpp,
// pdf_table.cpp and pdf_blocks.cpp.

namespace Pdf {

PageFormat PageFormat::a4(QMarginsF margins) { return {QPageSize(QPageSize::A4), QPageLayout::Portrait, margins}; }

PageFormat PageFormat::a4Landscape(QMarginsF margins)
{
    return {QPageSize(QPageSize::A4), QPageLayout::Landscape, margins};
}

// Margins are left out on purpose of the calculation: this is the whole sheet, and layoutSection
// takes the margins off.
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

using namespace Layout;
using Section = Document::Section;

// ---------------------------------------------------------------------------
// Pages

struct PlacedBlock {
    // Points at an element of the section's body and doesn't own it.
    const Block *block;
    QRectF rect;
};

// The part of a table that falls on one page. Slices of the same table share one geometry, so
// columns keep their widths from page to page.
struct PlacedRows {
    const Table *table;
    std::shared_ptr<const TableGeometry> geometry;
    // Indices into the table's rows. A repeated header row appears in several slices.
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

// The margins are zero so that the painter's origin is the corner of the sheet, which the laid
// rectangles are measured from.
QPageLayout pageLayout(const PageFormat &format)
{
    return QPageLayout(format.size, format.orientation, QMarginsF(), QPageLayout::Point);
}

// Appends at least one page, even for an empty body, and never continues on the page of an earlier
// section.
void layoutSection(const Section &section, std::vector<LaidPage> &pages, const Ctx &ctx)
{
    const bool singlePage = section.singlePage;
    const QRectF content = QRectF(QPointF(0, 0), section.format.pointSize()).marginsRemoved(section.format.margins);
    const qreal width = content.width();
    // The real numbers are not known yet, so decorations are measured with placeholders; paintPage
    // builds them again with the true ones.
    const PageInfo probe{1, 1};
    const qreal headerHeight = section.header ? heightFor(section.header(probe), width, ctx) : 0;
    const qreal footerHeight = section.footer ? heightFor(section.footer(probe), width, ctx) : 0;
    const QRectF body(content.left(), content.top() + headerHeight, width,
                      qMax<qreal>(0, content.height() - headerHeight - footerHeight));

    qreal y = 0;
    // Tells whether anything has been placed on the current page. It lets a block taller than the
    // page be placed on an empty one, where a further break would gain nothing.
    bool pageUsed = false;
    auto newPage = [&] {
        pages.push_back(LaidPage{&section, content, body, {}});
        y = body.top();
        pageUsed = false;
    };
    // The 0.01 absorbs rounding in the summed heights, so a block that ends exactly at the foot
    // still fits.
    auto fits = [&](qreal height) { return singlePage || !pageUsed || y + height <= body.bottom() + 0.01; };
    newPage();

    for (const Block &block : section.body) {
        if (std::holds_alternative<PageBreak>(block.node)) {
            // A break on an unused page does nothing, so leading or repeated breaks leave no blank
            // pages.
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

            // Keeps the header together with its first body row: a header of 20 and a row of 30
            // need 50 free, or the table starts on the next page.
            if (!fits(headerHeight + (header < total ? geometry->heights[size_t(header)] : 0)))
                newPage();
            PlacedRows slice{table, geometry, {}, QPointF(body.left(), y), 0};
            // Captures slice and y by reference, so it goes on working after both are reset for a
            // new page.
            auto addRow = [&](int r) {
                slice.rows.push_back(r);
                slice.height += geometry->heights[size_t(r)];
                y += geometry->heights[size_t(r)];
            };
            for (int r = 0; r < header; ++r)
                addRow(r);
            pageUsed = true;
            // Makes each slice take a body row before it may break. Otherwise a row taller than
            // the page would leave a slice with nothing but headers before it.
            bool sliceHasBody = false;
            for (int r = header; r < total; ++r) {
                if (sliceHasBody && !singlePage && y + geometry->heights[size_t(r)] > body.bottom() + 0.01) {
                    // The slice must be stored before newPage, while pages.back() is still the
                    // page it was laid on.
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
        // The footer is placed upwards from the bottom margin, so its last line rests there
        // whatever its height.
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
        // Only an item that runs past the foot is clipped, and the save and restore around it keep
        // the clip off the next item.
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
        // The inner scope destroys the writer, which still refers to the buffer, before the bytes
        // are read.
        QPdfWriter writer(&buffer);
        // One device unit is one point.
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("Intranet Varena"));
        // Set before painting begins, since the first page takes this layout. Without sections the
        // loop below doesn't run and this blank page is the result.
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
            // Beginning the painter has already opened the first page. For later ones the layout
            // is set first, because it applies to the page that newPage starts.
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
