#pragma once

// The PDF composer's own parts, shared by its files: texts
// (platform/pdf_text.cpp), tables (platform/pdf_table.cpp), measuring and
// painting blocks (platform/pdf_blocks.cpp) and the page flow
// (platform/pdf_composer.cpp). Internal to them: every other user goes
// through platform/pdf_composer.h.

#include "platform/pdf_composer.h"

#include <QPointF>
#include <QRectF>

#include <vector>

class QPaintDevice;
class QPainter;

namespace Pdf::Layout {

// Where texts are measured and drawn.
struct Ctx {
    QPaintDevice *device;
};

template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// clang before 17 deduces no aggregate's arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// ---------------------------------------------------------------------------
// Text (pdf_text.cpp)

// The width of the text on one line.
qreal textNaturalWidth(const QString &text, const TextStyle &style, const Ctx &ctx);
// The widest word: what the text needs so that no word is broken.
qreal textMinimumWidth(const QString &text, const TextStyle &style, const Ctx &ctx);
// The height of the text wrapped to `width`.
qreal textHeight(const QString &text, const TextStyle &style, qreal width, const Ctx &ctx);
// The text wrapped to the rectangle's width, placed in it as `align` says.
void drawText(QPainter &p, const QString &text, const TextStyle &style, const QRectF &rect, Qt::Alignment align,
              const Ctx &ctx);

// ---------------------------------------------------------------------------
// Tables (pdf_table.cpp)

struct TableGeometry {
    int columns = 0;
    std::vector<qreal> widths;
    std::vector<qreal> heights;
};

// The table's header rows that it has.
int headerCount(const Table &t);
// The columns' widths at a width, and the rows' heights at those widths.
TableGeometry tableGeometry(const Table &t, qreal width, const Ctx &ctx);
// Row `r` with its top left at `at`; gives its height.
qreal paintTableRow(QPainter &p, const Table &t, const TableGeometry &g, int r, QPointF at, const Ctx &ctx);

// ---------------------------------------------------------------------------
// Blocks: natural width, height at a width, painting (pdf_blocks.cpp)

qreal naturalWidth(const Block &block, qreal maxWidth, const Ctx &ctx);
qreal heightFor(const Block &block, qreal width, const Ctx &ctx);
void paintBlock(QPainter &p, const Block &block, const QRectF &rect, const Ctx &ctx);

} // namespace Pdf::Layout
