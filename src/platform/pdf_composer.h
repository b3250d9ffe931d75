#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

// Composes PDF documents from a small tree of blocks and returns the bytes.
// Every length is in points (1/72 inch). Sketch:
//
//     using namespace Pdf;
//     const TextStyle small = TextStyle{}.withSize(9);
//     Table table;
//     table.withRows({{"Horário", "Segunda"}, {"08h00-13h00", "Ana\nBeatriz"}}).withColumnWidths({1.5, 2});
//
//     Document doc;
//     doc.addFlow(PageFormat::a4Landscape(),
//                 {Text("Unidade: Centro", TextStyle{}.withBold().withSize(16)), Spacer::vertical(8), table},
//                 [&](const PageInfo &) -> Block {
//                     return Row({Text("Relatório", small), Expanded(Text("Gerado hoje", small, Qt::AlignRight))});
//                 },
//                 [&](const PageInfo &p) -> Block {
//                     return Text(QStringLiteral("Página %1 de %2").arg(p.number).arg(p.count), small, Qt::AlignRight);
//                 });
//     const QByteArray pdf = doc.toPdf();
//
// Blocks are values built with a constructor and chained with...() setters.
// (A Row or Column whose only child is another Row or Column takes it as
// Block(child): Column({inner}) would copy `inner` instead.)
// A flow breaks between its top-level blocks and between the rows of a
// top-level table (repeating the table's header rows on the next page unless
// told not to); a PageBreak block starts a new page. Nested blocks never
// break: a block taller than a whole page is cut off at the bottom of the
// page it starts on. addPage puts a section on exactly one page, cutting off
// whatever does not fit.
namespace Pdf {

constexpr qreal cm = 72.0 / 2.54;

// A text face. The standard faces Helvetica and Helvetica Bold are Helvetica
// with and without TextStyle::bold; the PDF embeds the system's Helvetica or
// its metric twin (Arial, Liberation Sans, Nimbus Sans). A TrueType face is
// the one face of a font file: texts styled bold or italic are drawn with that
// same face, since no other face of its family is embedded.
class Font {
public:
    Font(); // Helvetica
    static Font helvetica();
    // A font file or resource (":/assets/fonts/Poppins-Regular.ttf");
    // throws FileSystemException when it cannot be read as a font.
    static Font trueType(const QString &path);

    bool isStandard() const { return m_standard; }
    QString family() const { return m_family; }
    QString styleName() const { return m_styleName; }

private:
    bool m_standard = true;
    QString m_family;
    QString m_styleName;
};

struct TextStyle {
    Font font;
    qreal size = 11;
    bool bold = false;
    bool italic = false;
    QColor color = Qt::black;

    TextStyle withFont(const Font &f) const { auto s = *this; s.font = f; return s; }
    TextStyle withSize(qreal points) const { auto s = *this; s.size = points; return s; }
    TextStyle withBold(bool on = true) const { auto s = *this; s.bold = on; return s; }
    TextStyle withItalic(bool on = true) const { auto s = *this; s.italic = on; return s; }
    TextStyle withColor(const QColor &c) const { auto s = *this; s.color = c; return s; }
};

struct Border {
    qreal width = 1;
    QColor color = Qt::black;
};

// Cross-axis placement of children (Column: horizontal, Row: vertical).
enum class Align { Start, Center, End, Stretch };
// Where a row puts its free width when no child is Expanded.
enum class MainAlign { Start, Center, End, SpaceBetween };

struct Block;

// Holds one block (the child of a Box or an Expanded); converts from any block.
class Child {
public:
    Child() = default;
    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Child>)
    Child(T node); // defined below Block
    const Block *get() const { return m_block.get(); }
    explicit operator bool() const { return bool(m_block); }

private:
    std::shared_ptr<const Block> m_block;
};

// Text wrapped at word boundaries to the width it gets; "\n" breaks a line.
struct Text {
    QString text;
    TextStyle style;
    Qt::Alignment align = Qt::AlignLeft; // AlignLeft, AlignHCenter, AlignRight or AlignJustify

    explicit Text(QString text, TextStyle style = {}, Qt::Alignment align = Qt::AlignLeft)
        : text(std::move(text)), style(std::move(style)), align(align)
    {
    }
};

// Empty space: its height in a column or a flow, its width in a row.
struct Spacer {
    qreal width = 0;
    qreal height = 0;

    static Spacer vertical(qreal height) { return Spacer{0, height}; }
    static Spacer horizontal(qreal width) { return Spacer{width, 0}; }
};

// A horizontal line across the width, centred in `height`.
struct Divider {
    qreal height = 9;
    qreal thickness = 1;
    QColor color = QColor(0xFF9E9E9E);

    Divider &withHeight(qreal h) { height = h; return *this; }
    Divider &withThickness(qreal t) { thickness = t; return *this; }
    Divider &withColor(const QColor &c) { color = c; return *this; }
};

// A picture scaled to fit its box, keeping its proportions. With only a
// width or only a height the other follows the picture's proportions; with
// neither, one pixel is one point. Never wider than the place it gets.
struct Image {
    QImage image;
    qreal width = 0;
    qreal height = 0;
    Qt::Alignment align = Qt::AlignCenter; // of the picture's box in its place

    explicit Image(QImage image, qreal width = 0, qreal height = 0, Qt::Alignment align = Qt::AlignCenter)
        : image(std::move(image)), width(width), height(height), align(align)
    {
    }
    // Throws FileSystemException when the file cannot be read as a picture.
    static Image fromFile(const QString &path, qreal width = 0, qreal height = 0);
};

// Starts a new page (top level of a flow only).
struct PageBreak {};

// Side by side. Children that are not Expanded take their natural width;
// Expanded children share what is left in proportion to their flex.
struct Row {
    std::vector<Block> children;
    qreal spacing = 0;
    MainAlign mainAlign = MainAlign::Start;
    Align crossAlign = Align::Start;

    explicit Row(std::vector<Block> children, qreal spacing = 0);
    Row &withSpacing(qreal s) { spacing = s; return *this; }
    Row &withMainAlign(MainAlign a) { mainAlign = a; return *this; }
    Row &withCrossAlign(Align a) { crossAlign = a; return *this; }
};

struct Expanded {
    Child child;
    qreal flex = 1;

    explicit Expanded(Child child, qreal flex = 1) : child(std::move(child)), flex(flex) {}
};

// One below the other.
struct Column {
    std::vector<Block> children;
    qreal spacing = 0;
    Align crossAlign = Align::Stretch;

    explicit Column(std::vector<Block> children, qreal spacing = 0);
    Column &withSpacing(qreal s) { spacing = s; return *this; }
    Column &withCrossAlign(Align a) { crossAlign = a; return *this; }
};

// A frame: padding, background, border and rounded corners around a child.
// A box with a width narrower than its place sits where `align` says.
struct Box {
    Child child;
    QMarginsF padding;
    QColor background = Qt::transparent;
    std::optional<Border> border;
    qreal radius = 0;
    qreal width = 0;  // 0: as wide as its place allows (natural width in a row)
    qreal height = 0; // 0: as tall as its content
    Qt::Alignment align = Qt::AlignLeft;

    explicit Box(Child child = {}) : child(std::move(child)) {}
    Box &withPadding(qreal all) { padding = QMarginsF(all, all, all, all); return *this; }
    Box &withPadding(const QMarginsF &p) { padding = p; return *this; }
    Box &withBackground(const QColor &c) { background = c; return *this; }
    Box &withBorder(const Border &b) { border = b; return *this; }
    Box &withRadius(qreal r) { radius = r; return *this; }
    Box &withWidth(qreal w) { width = w; return *this; }
    Box &withHeight(qreal h) { height = h; return *this; }
    Box &withAlign(Qt::Alignment a) { align = a; return *this; }
};

// A grid of texts. The first `headerRows` rows are the header: drawn with
// headerStyle on headerBackground and repeated on every page the table
// continues on when repeatHeader is set. Columns share the full width in the
// proportions of columnWidths (missing entries count 1) or, when it is empty,
// by their content. Alignments combine a horizontal and a vertical flag;
// missing entries are left and vertically centred; header cells follow
// headerAlignments, or the column's alignment when that is empty.
struct Table {
    QList<QStringList> rows;
    int headerRows = 1;
    bool repeatHeader = true;
    std::vector<qreal> columnWidths;
    std::vector<Qt::Alignment> columnAlignments;
    std::vector<Qt::Alignment> headerAlignments;
    TextStyle style;
    std::optional<TextStyle> headerStyle;              // default: style in bold
    std::vector<std::optional<TextStyle>> columnStyles; // body cells of one column
    QColor headerBackground = Qt::transparent;
    std::optional<Border> border = Border{};            // a line around every cell; none when empty
    QMarginsF cellPadding{5, 5, 5, 5};
    qreal minRowHeight = 0;                             // every row, header rows included

    Table &withRows(QList<QStringList> r) { rows = std::move(r); return *this; }
    Table &withHeaderRows(int n) { headerRows = n; return *this; }
    Table &withRepeatHeader(bool on) { repeatHeader = on; return *this; }
    Table &withColumnWidths(std::vector<qreal> w) { columnWidths = std::move(w); return *this; }
    Table &withColumnAlignments(std::vector<Qt::Alignment> a) { columnAlignments = std::move(a); return *this; }
    Table &withHeaderAlignments(std::vector<Qt::Alignment> a) { headerAlignments = std::move(a); return *this; }
    Table &withStyle(const TextStyle &s) { style = s; return *this; }
    Table &withHeaderStyle(const TextStyle &s) { headerStyle = s; return *this; }
    Table &withColumnStyles(std::vector<std::optional<TextStyle>> s) { columnStyles = std::move(s); return *this; }
    Table &withHeaderBackground(const QColor &c) { headerBackground = c; return *this; }
    Table &withBorder(std::optional<Border> b) { border = b; return *this; }
    Table &withCellPadding(qreal all) { cellPadding = QMarginsF(all, all, all, all); return *this; }
    Table &withMinRowHeight(qreal h) { minRowHeight = h; return *this; }
};

struct Block {
    using Node = std::variant<Text, Spacer, Divider, Image, PageBreak, Row, Expanded, Column, Box, Table>;
    Node node;

    template <typename T>
        requires(!std::is_same_v<std::remove_cvref_t<T>, Block>)
    Block(T n) : node(std::move(n))
    {
    }
};

template <typename T>
    requires(!std::is_same_v<std::remove_cvref_t<T>, Child>)
Child::Child(T node) : m_block(std::make_shared<const Block>(std::move(node)))
{
}

inline Row::Row(std::vector<Block> children, qreal spacing) : children(std::move(children)), spacing(spacing) {}
inline Column::Column(std::vector<Block> children, qreal spacing) : children(std::move(children)), spacing(spacing) {}

struct PageFormat {
    QPageSize size = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{2 * cm, 2 * cm, 2 * cm, 2 * cm};

    static PageFormat a4(QMarginsF margins = {2 * cm, 2 * cm, 2 * cm, 2 * cm});
    static PageFormat a4Landscape(QMarginsF margins = {2 * cm, 2 * cm, 2 * cm, 2 * cm});
    QSizeF pointSize() const; // after orientation
};

// The page being drawn: number counted from 1 over the whole document, and
// the document's page count.
struct PageInfo {
    int number = 1;
    int count = 1;
};

// Builds the header or footer of one page. Its height must not depend on the
// page numbers: it is measured once for the layout.
using PageDecoration = std::function<Block(const PageInfo &)>;

class Document {
public:
    // The body on pages of its own, as many as it needs. The header sits at
    // the top margin and the footer at the bottom margin of every page.
    void addFlow(PageFormat format, std::vector<Block> body, PageDecoration header = {},
                 PageDecoration footer = {});
    // The same on exactly one page of its own.
    void addPage(PageFormat format, std::vector<Block> body, PageDecoration header = {},
                 PageDecoration footer = {});

    // The PDF file. A document without sections is one blank A4 page.
    QByteArray toPdf() const;

    // What addFlow and addPage keep.
    struct Section {
        PageFormat format;
        std::vector<Block> body;
        PageDecoration header;
        PageDecoration footer;
        bool singlePage;
    };

private:
    std::vector<Section> m_sections;
};

} // namespace Pdf
