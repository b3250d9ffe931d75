/*
 * Turns the marked-up text of an item into styled spans and those into rich text for a label, and
 * inserts the same markup into a text being edited. render() shortens the text if folded, splits
 * it into lines, has parseLine() cut each line into spans and highlighted() cut those again at the
 * search matches; toHtml() then writes them out. formatText() and colorTag() work the other way
 * and produce marks that the pattern in constructs() recognizes. The functions keep no state
 * between calls apart from patterns compiled once.
 */
#include "widgets/info_items/item_markup.h"

#include "utils/text_highlight.h"

#include <QRegularExpression>

namespace ItemMarkup {

namespace {

const QColor bulletRed{0xE3, 0x06, 0x13};

// One alternative per construct, in the order that decides at a position.
const QRegularExpression &constructs()
{
    // Bold stands before italic because the italic alternative would take the "**" of "**a**" as
    // an empty italic. The group numbers are used in appendConstruct(), so a group added here
    // shifts those after it. A heading or list mark takes the rest of its line, so "- **a**" keeps
    // its asterisks.
    static const QRegularExpression pattern(
        QStringLiteral(R"((\*\*(.*?)\*\*)|(\*(.*?)\*)|(__(.*?)__)|(~~(.*?)~~))"
                       R"(|(\{color:(#[0-9a-fA-F]{6})\}\((.*?)\)))"
                       R"(|(^# (.*))|(^## (.*))|(^### (.*))|(^- (.*))|(^\d+\. (.*)))"),
        QRegularExpression::MultilineOption);
    return pattern;
}

Span plain(const QString &text)
{
    Span span;
    span.text = text;
    return span;
}

Span heading(const QString &text, qreal size)
{
    Span span = plain(text);
    span.pixelSize = size;
    span.weight = 500;
    return span;
}

// The spans of one construct match.
void appendConstruct(QList<Span> &spans, const QRegularExpressionMatch &m)
{
    // The outer group tells which alternative matched and the next one holds the text without its
    // marks. Testing the outer group matters for empty text: "****" is still bold, with an empty
    // span that toHtml() drops.
    if (m.hasCaptured(1)) {
        Span s = plain(m.captured(2));
        s.weight = 700;
        spans.append(s);
    } else if (m.hasCaptured(3)) {
        Span s = plain(m.captured(4));
        s.italic = true;
        spans.append(s);
    } else if (m.hasCaptured(5)) {
        Span s = plain(m.captured(6));
        s.underline = true;
        spans.append(s);
    } else if (m.hasCaptured(7)) {
        Span s = plain(m.captured(8));
        s.strikeOut = true;
        spans.append(s);
    } else if (m.hasCaptured(9)) {
        Span s = plain(m.captured(11));
        // The captured colour starts with "#", which colorFromHex() does not take: "#E30613" is
        // passed as "E30613".
        s.color = colorFromHex(m.captured(10).mid(1));
        spans.append(s);
    } else if (m.hasCaptured(12)) {
        spans.append(heading(m.captured(13), 24));
    } else if (m.hasCaptured(14)) {
        spans.append(heading(m.captured(15), 20));
    } else if (m.hasCaptured(16)) {
        spans.append(heading(m.captured(17), 16));
    } else if (m.hasCaptured(18)) {
        Span bullet = plain(QStringLiteral("• "));
        bullet.weight = 700;
        bullet.color = bulletRed;
        spans.append(bullet);
        spans.append(plain(m.captured(19)));
    } else {
        // Group 20 is the whole line, so a numbered item keeps the number as typed: "3. Sal" stays
        // "3. Sal".
        spans.append(plain(m.captured(20)));
    }
}

// Splits each span at the search matches; matches are marked and bold.
QList<Span> highlighted(const QList<Span> &spans, const QString &query)
{
    if (query.isEmpty())
        return spans;
    QList<Span> out;
    for (const Span &span : spans) {
        // Each span is searched by itself, so a match that runs across a change of style is not
        // marked: "dose" is not found in "do**se**". The pieces keep the span's colour, size and
        // other styles.
        for (const TextHighlight::Piece &piece : TextHighlight::split(span.text, query)) {
            Span part = span;
            part.text = piece.text;
            if (piece.match) {
                part.highlighted = true;
                part.weight = 700;
            }
            out.append(part);
        }
    }
    return out;
}

int lineStartBefore(const QString &text, int position)
{
    // Position 0 must not reach the search below, where a start of -1 means the last character. In
    // "a\nbc" positions 2 to 4 give 2, and positions 0 and 1 give 0.
    if (position <= 0)
        return 0;
    const qsizetype feed = text.lastIndexOf(QLatin1Char('\n'), position - 1);
    return feed < 0 ? 0 : int(feed) + 1;
}

} // namespace

QString summary(const QString &content)
{
    if (content.size() <= summaryLength)
        return content;
    qsizetype cut = summaryLength;
    // A character outside the basic plane, such as an emoji, takes two units. If the cut falls
    // between them it moves back by one, so no half character is shown. Reading at `cut` is valid
    // because the text is longer than that.
    if (content.at(cut - 1).isHighSurrogate() && content.at(cut).isLowSurrogate())
        --cut;
    return content.left(cut);
}

// Counts the stored text, marks included, and not what the reader sees.
bool hasToggle(const QString &content) { return content.size() > toggleLimit; }

// `at` is the end of the last construct, and the text between constructs becomes plain spans. In
// "a **b** c" the match covers 2 to 7, which gives "a ", a bold "b" and " c". An empty line gives
// no spans.
QList<Span> parseLine(const QString &line)
{
    QList<Span> spans;
    qsizetype at = 0;
    auto it = constructs().globalMatch(line);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedStart() > at)
            spans.append(plain(line.mid(at, m.capturedStart() - at)));
        appendConstruct(spans, m);
        at = m.capturedEnd();
    }
    if (at < line.size())
        spans.append(plain(line.mid(at)));
    return spans;
}

Rendering render(const QString &content, bool expanded, const QString &query)
{
    Rendering rendering;
    const QString shown = expanded ? content : summary(content);
    // Empty lines are kept as lines without spans, so blank lines in the text survive as breaks.
    for (const QString &line : shown.split(QLatin1Char('\n')))
        rendering.lines.append(Line{highlighted(parseLine(line), query)});
    if (hasToggle(content)) {
        rendering.ellipsis = !expanded;
        rendering.toggle = expanded ? Toggle::ReadLess : Toggle::ReadMore;
    }
    return rendering;
}

// Takes the text as typed, without looking for markup: asterisks in it stay visible.
QList<Span> highlightSpans(const QString &text, const QString &query, int weight)
{
    Span span = plain(text);
    span.weight = weight;
    return highlighted({span}, query);
}

QString toHtml(const QList<Span> &spans, qreal textFactor)
{
    QString html;
    for (const Span &span : spans) {
        if (span.text.isEmpty())
            continue;
        // The size is rounded to whole pixels after scaling: 16 with a factor of 1.15 gives 18.4
        // and so 18px.
        QString style = QStringLiteral("font-size:%1px; font-weight:%2;")
                            .arg(qRound(span.pixelSize * textFactor))
                            .arg(span.weight);
        if (span.italic)
            style += QStringLiteral(" font-style:italic;");
        // Both decorations go into one property, since a second text-decoration would replace the
        // first.
        if (span.underline || span.strikeOut)
            style += QStringLiteral(" text-decoration:%1;")
                         .arg(span.underline && span.strikeOut ? QStringLiteral("underline line-through")
                              : span.underline                 ? QStringLiteral("underline")
                                                               : QStringLiteral("line-through"));
        if (span.color)
            style += QStringLiteral(" color:%1;").arg(span.color->name(QColor::HexRgb));
        // The same red as bulletRed, in decimal, at 77 of 255, about 30 % opaque, so the text
        // stays readable on it.
        if (span.highlighted)
            style += QStringLiteral(" background-color:rgba(227,6,19,77);");
        // Escaping comes before the spaces are replaced; the other way round the "&" of "&nbsp;"
        // would be escaped and shown as text.
        QString text = span.text.toHtmlEscaped();
        // Runs of spaces keep their width, as typed.
        text.replace(QStringLiteral("  "), QStringLiteral(" &nbsp;"));
        // Both values go in with a single arg() call, so a "%1" typed by the user is not taken for
        // a placeholder.
        html += QStringLiteral("<span style=\"%1\">%2</span>").arg(style, text);
    }
    return html;
}

QString toHtml(const Rendering &rendering, qreal textFactor)
{
    // The break that ends the last line is the card's next row ("..." and
    // the toggle); a label would show it as an empty line.
    QStringList lines;
    for (const Line &line : rendering.lines)
        lines.append(toHtml(line.spans, textFactor));
    return lines.join(QStringLiteral("<br>"));
}

// Gives only the opening part: red 227, green 6, blue 19 becomes "{color:#E30613}(". The pattern
// needs a ")" after the coloured text, which formatText() can add as `closing`. Transparency is
// lost.
QString colorTag(const QColor &color)
{
    const QColor rgb = color.toRgb();
    return QStringLiteral("{color:#") + QString::asprintf("%02X%02X%02X", rgb.red(), rgb.green(), rgb.blue())
        + QStringLiteral("}(");
}

QColor colorFromHex(const QString &sixDigits)
{
    bool ok = false;
    // The leading FF is the alpha byte; without it the colour would be fully transparent. "E30613"
    // becomes FFE30613, and digits that don't parse give black.
    const uint argb = (QStringLiteral("FF") + sixDigits).toUInt(&ok, 16);
    return ok ? QColor::fromRgba(argb) : QColor(Qt::black);
}

std::optional<QString> formatText(const QString &text, int start, int end, const QString &marker,
                                  const std::optional<QString> &closing, bool isList)
{
    // The ends may come in either order and beyond the text. In "dose", 4 and 0 with the marker
    // "**" select the whole word and give "**dose**".
    const int from = qBound(0, qMin(start, end), int(text.size()));
    const int to = qBound(0, qMax(start, end), int(text.size()));
    if (!isList) {
        // Without a selection there is nothing to wrap, and the caller gets no text. A list mark
        // needs no selection, so this check is for the other marks only.
        if (start < 0 || end < 0 || from == to)
            return std::nullopt;
        QString out = text;
        out.replace(from, to - from, marker + text.mid(from, to - from) + closing.value_or(marker));
        return out;
    }

    // Only the line where the selection starts gets the mark, even if the selection covers
    // several.
    const int lineStart = lineStartBefore(text, from);
    QString inserted = marker;
    // A marker ending in a dot means a numbered list, whose number follows from the line above
    // rather than from the marker.
    if (marker.trimmed().endsWith(QLatin1Char('.'))) {
        // The line above: from its line feed (or the text's start) to the
        // line feed that ends it.
        QString previous;
        if (lineStart > 0) {
            // The search starts before the feed that ends the line above. For the second line of
            // "1. a\nb", lineStart is 5, no earlier feed is found, the line above is "1. a" and
            // the result is "1. a\n2. b".
            const qsizetype feed = lineStart >= 2 ? text.lastIndexOf(QLatin1Char('\n'), lineStart - 2) : -1;
            const qsizetype begin = feed < 0 ? 0 : feed;
            previous = text.mid(begin, lineStart - 1 - begin).trimmed();
        }
        static const QRegularExpression number(QStringLiteral(R"(^(\d+)\.)"));
        const QRegularExpressionMatch m = number.match(previous);
        bool ok = false;
        const qlonglong value = m.hasMatch() ? m.captured(1).toLongLong(&ok) : 0;
        // Numbering starts at 1 when the line above has no number or one too large to convert.
        // Lines below keep their numbers.
        inserted = ok ? QString::number(value + 1) + QStringLiteral(". ") : QStringLiteral("1. ");
    }
    QString out = text;
    out.insert(lineStart, inserted);
    return out;
}

} // namespace ItemMarkup
