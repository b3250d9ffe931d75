#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The light markup of info-item texts: what the editor's toolbar writes and
// how the item card shows it. Pure text work, no widgets: the card turns a
// Rendering into its label, the editor applies formatText to its field.
//
//     const ItemMarkup::Rendering r = ItemMarkup::render(content, expanded, searchQuery);
//     for (const ItemMarkup::Line &line : r.lines) ... line.spans ...   // each line ends with a break
//     if (r.toggle == ItemMarkup::Toggle::ReadMore) ... "..." and " Ler mais" ...
//
// Constructs, searched left to right on each line, the first that matches at
// a position winning, inner texts the shortest that close them:
//   **bold**  *italic*  __underline__  ~~strike~~  {color:#RRGGBB}(text)
//   and, for a whole line: "# ", "## ", "### " (headings of 24, 20, 16 px),
//   "- " (a red bullet) and "3. " (a numbered line, shown unchanged).
// Markup inside a construct, or on a line taken whole, shows as typed. A lone
// "**" reads as an empty italic construct and vanishes.
namespace ItemMarkup {

// Folded texts show this many characters; longer texts than the toggle
// limit get "..." and a toggle.
constexpr int summaryLength = 150;
constexpr int toggleLimit = 200;

struct Span {
    QString text;
    qreal pixelSize = 14;
    int weight = 400;                 // CSS weight: 400 normal, 500 medium, 700 bold
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::optional<QColor> color;      // none: the base text colour
    bool highlighted = false;         // a search match: marked background, weight 700

    friend bool operator==(const Span &, const Span &) = default;
};

struct Line {
    QList<Span> spans;
};

enum class Toggle { None, ReadMore, ReadLess };

struct Rendering {
    QList<Line> lines;                // every line, the last one included, ends with a break
    bool ellipsis = false;            // "..." under the text (folded, long text)
    Toggle toggle = Toggle::None;
};

// The text shown while folded: the first 150 characters of a longer text,
// else the whole text. A letter outside the basic plane is never cut in half.
QString summary(const QString &content);

// Whether a content gets "..." and a toggle (longer than 200 characters).
bool hasToggle(const QString &content);

// The spans of `content` (the summary while folded) with the search matches
// of `query` marked; an empty query marks nothing.
Rendering render(const QString &content, bool expanded, const QString &query);

// The spans of one line, without search marks.
QList<Span> parseLine(const QString &line);

// A plain text (a title) as spans of the given weight with the search
// matches of `query` marked.
QList<Span> highlightSpans(const QString &text, const QString &query, int weight);

// Rich text of spans, as QLabel shows it: sizes times `textFactor`, the
// spans' weights, styles and colours, search matches on a light brand-red
// background. Texts are escaped: markup-like text shows as typed.
QString toHtml(const QList<Span> &spans, qreal textFactor = 1.0);
// The lines of a rendering, one under the other.
QString toHtml(const Rendering &rendering, qreal textFactor = 1.0);

// "{color:#RRGGBB}(" for a colour: red, green and blue in upper-case
// hexadecimal; the opacity is dropped.
QString colorTag(const QColor &color);

// The six hexadecimal digits of a colour construct as an opaque colour.
QColor colorFromHex(const QString &sixDigits);

// The toolbar's edit of a text field. Without `isList`, the selection
// [start, end) is wrapped in `marker` and `closing` (the marker again when
// none is given); no selection changes nothing. With `isList`, `marker` goes
// to the start of the line holding `start`; a numbered marker ("1. ") becomes
// the follower of the number that starts the previous line, or "1. ". Gives
// the new text, or no value when nothing changes.
std::optional<QString> formatText(const QString &text, int start, int end, const QString &marker,
                                  const std::optional<QString> &closing = std::nullopt, bool isList = false);

} // namespace ItemMarkup
