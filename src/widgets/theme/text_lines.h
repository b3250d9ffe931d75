#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class QPainter;
class QPoint;
class QTextLayout;

// Wrapped text as the application lays it out wherever it draws text itself
// (the theme's labels, painted cards): a "\n" starts a new line, lines break
// between words, and inside a word only when that word is longer than the
// line (a long address, a run of letters), so no text reaches past its
// width.
//
//     const int height = TextLines::height(task.description, font, width);   // measured ...
//     painter->setFont(font);
//     TextLines::draw(painter, rect.topLeft(), task.description, width);       // ... and drawn alike
namespace TextLines {

// `text` for a QTextLayout, which does not break at "\n" by itself: each
// "\n" becomes a line separator.
QString withBreaks(QString text);

// Lays out the lines of `layout` (made from withBreaks) one under the other
// from y = 0, each `width` wide, keeping the layout's alignment. Returns the
// height of all of them.
qreal layOut(QTextLayout &layout, int width);

// The same, beside something in the top right corner: the first
// `besideLines` lines are only `besideWidth` wide. Where a word would have
// to break beside it although it fits in `width`, that line is left empty
// and the word starts on the next.
qreal layOut(QTextLayout &layout, int width, int besideWidth, int besideLines);

// The height of `text` in `font` laid out at `width`, its first line
// `firstLineWidth` wide when that is given (beside something): 0 when there
// is no text.
int height(const QString &text, const QFont &font, int width, int firstLineWidth = -1);
// Draws `text` so laid out in the painter's font and pen from `topLeft`.
void draw(QPainter *painter, const QPoint &topLeft, const QString &text, int width, int firstLineWidth = -1);

// The lines of `text` at `width` in `font`, without their trailing blanks.
QStringList lines(const QString &text, const QFont &font, int width);
// The same, at most `maxLines` of them: when the text needs more, the last
// one holds the rest of it cut with "…" at `width`, and `cut` is set.
QStringList lines(const QString &text, const QFont &font, int width, int maxLines, bool *cut = nullptr);
// The narrowest width at which `text` takes no more than `maxLines` lines
// and breaks no word.
int narrowestFor(const QString &text, const QFont &font, int maxLines);

// The width of the widest word of `text` in `font`: the narrowest width at
// which wrapping breaks no word.
qreal widestWord(const QString &text, const QFont &font);

} // namespace TextLines
