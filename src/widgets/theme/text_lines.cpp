#include "widgets/theme/text_lines.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace TextLines {

QString withBreaks(QString text) { return text.replace(QLatin1Char('\n'), QChar::LineSeparator); }

qreal layOut(QTextLayout &layout, int width) { return layOut(layout, width, width, 0); }

qreal layOut(QTextLayout &layout, int width, int besideWidth, int besideLines)
{
    width = std::max(1, width);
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
        for (;; ++row) {
            lineWidth = row < besideLines ? besideWidth : width;
            line.setLineWidth(lineWidth);
            if (lineWidth == width || line.naturalTextWidth() <= lineWidth)
                break;
            line.setLineWidth(width);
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
        while (!part.isEmpty() && part.back().isSpace())
            part.chop(1);
        out << part;
    }
    return out;
}

qreal widestWord(const QString &text, const QFont &font)
{
    QTextLayout layout(withBreaks(text), font);
    QTextOption option;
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
