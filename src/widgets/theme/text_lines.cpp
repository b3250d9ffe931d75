/*
 * Breaks plain text into lines with QTextLayout, to measure it, draw it or return its lines.
 * Measuring, drawing and listing all go through layOut, so the same text, font and widths break at
 * the same places each time. The search for a narrow width calls the listing repeatedly, starting
 * from the widest word, which has a layout pass of its own. Nothing is kept between calls.
 */
#include "widgets/theme/text_lines.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace TextLines {

// QTextLayout takes its text as one paragraph and does not end a line at a newline; the line
// separator makes it do so.
QString withBreaks(QString text) { return text.replace(QLatin1Char('\n'), QChar::LineSeparator); }

qreal layOut(QTextLayout &layout, int width) { return layOut(layout, width, width, 0); }

qreal layOut(QTextLayout &layout, int width, int besideWidth, int besideLines)
{
    width = std::max(1, width);
    // Comes after width is raised to at least 1, as clamp needs its bounds in order.
    besideWidth = std::clamp(besideWidth, 1, width);
    QTextOption option = layout.textOption();
    const auto wrap = [&](QTextOption::WrapMode mode) {
        option.setWrapMode(mode);
        layout.setTextOption(option);
    };
    // Between words; a line holding a word wider than itself holds that
    // word alone, and only that line is broken inside it.
    wrap(QTextOption::WordWrap);
    layout.beginLayout();
    qreal y = 0;
    int row = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine(), ++row) {
        int lineWidth = width;
        // Moves a line down past narrow rows its first word does not fit. With width 200 and one
        // row of 80, a 120 pixel word leaves row 0 blank, adds its height to y and starts on row 1
        // at 200.
        for (;; ++row) {
            lineWidth = row < besideLines ? besideWidth : width;
            line.setLineWidth(lineWidth);
            if (lineWidth == width || line.naturalTextWidth() <= lineWidth)
                break;
            line.setLineWidth(width);
            // A word too long even for the full width gains nothing by moving down, so it stays on
            // the narrow row and is broken there.
            if (line.naturalTextWidth() > width) {
                line.setLineWidth(lineWidth);
                break;
            }
            y += line.height();
        }
        if (line.naturalTextWidth() > lineWidth) {
            wrap(QTextOption::WrapAtWordBoundaryOrAnywhere);
            line.setLineWidth(lineWidth);
            wrap(QTextOption::WordWrap);
        }
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    layout.endLayout();
    return y;
}

namespace {

qreal layOutFirst(QTextLayout &layout, int width, int firstLineWidth)
{
    // A negative firstLineWidth means that the first line is as wide as the others.
    return firstLineWidth < 0 ? layOut(layout, width) : layOut(layout, width, firstLineWidth, 1);
}

} // namespace

int height(const QString &text, const QFont &font, int width, int firstLineWidth)
{
    if (text.isEmpty())
        return 0;
    QTextLayout layout(withBreaks(text), font);
    return int(std::ceil(layOutFirst(layout, width, firstLineWidth)));
}

void draw(QPainter *painter, const QPoint &topLeft, const QString &text, int width, int firstLineWidth)
{
    // The painter's font must be the one given to height, or the drawn text may not fill the
    // measured room.
    QTextLayout layout(withBreaks(text), painter->font());
    layOutFirst(layout, width, firstLineWidth);
    layout.draw(painter, topLeft);
}

QStringList lines(const QString &text, const QFont &font, int width)
{
    QTextLayout layout(withBreaks(text), font);
    layOut(layout, width);
    QStringList out;
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QString part = layout.text().mid(line.textStart(), line.textLength());
        // Also removes the line separator, which counts as a space; a blank line stays in the list
        // as an empty string.
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        out << part;
    }
    return out;
}

QStringList lines(const QString &text, const QFont &font, int width, int maxLines, bool *cut)
{
    QStringList all = lines(text, font, width);
    const bool more = maxLines > 0 && all.size() > maxLines;
    if (cut)
        *cut = more;
    if (!more)
        return all;
    // The rest from the last line allowed on, as one line cut at the width
    // (the breaks it held become blanks).
    QStringList kept = all.mid(0, maxLines - 1);
    const QString rest = all.mid(maxLines - 1).join(QLatin1Char(' ')).simplified();
    const QFontMetrics metrics(font);
    QString last = metrics.elidedText(rest, Qt::ElideRight, width);
    // Joined short lines may fit the width whole, and elidedText then adds no sign; this adds it,
    // as lines were still merged.
    if (!last.endsWith(QChar(0x2026)))
        last = metrics.elidedText(rest + QChar(0x2026), Qt::ElideRight, width);
    kept << last;
    return kept;
}

int narrowestFor(const QString &text, const QFont &font, int maxLines)
{
    int low = int(std::ceil(widestWord(text, font)));
    // A maxLines of 0 or less sets no limit, so the widest word alone decides.
    if (maxLines <= 0 || lines(text, font, low).size() <= maxLines)
        return low;
    // Wide enough for the longest line as the text breaks it itself.
    int high = low;
    for (const QString &line : text.split(QLatin1Char('\n')))
        high = std::max(high, int(std::ceil(QFontMetricsF(font).horizontalAdvance(line))));
    // Halves the range, keeping widths that suffice: from 40 to 100, if 70 suffices and 55 does
    // not, 56 to 70 remains. A text with more line breaks of its own than maxLines allows never
    // suffices, and the search ends at the longest line's width.
    while (low < high) {
        const int mid = (low + high) / 2;
        if (lines(text, font, mid).size() <= maxLines)
            high = mid;
        else
            low = mid + 1;
    }
    return low;
}

qreal widestWord(const QString &text, const QFont &font)
{
    QTextLayout layout(withBreaks(text), font);
    QTextOption option;
    // A mode that breaks inside words would measure single letters here.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal widest = 0;
    // At no width at all, each line holds one word.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(0);
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

} // namespace TextLines
