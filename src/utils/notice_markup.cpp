/*
 * Edits and renders the notice text with its light markup. The editing functions do not change the
 * text: they return a TextChange, whose replacements are positions in the old text and whose
 * cursor is a position in the new one, and applied builds the result. buildRichText goes the other
 * way, from finished text to styled spans, and reads its colours through colorFromHex.
 */
#include "utils/notice_markup.h"

#include <QRegularExpression>

#include <algorithm>

namespace NoticeMarkup {

namespace {

// Breaks and Qt's paragraph and line separators are excluded, so shortening blanks never joins two
// lines, and a run of blanks never overlaps a run of breaks.
bool isBlank(QChar c)
{
    return c.isSpace() && c != QLatin1Char('\n') && c != QLatin1Char('\r') && c != QChar::ParagraphSeparator
        && c != QChar::LineSeparator;
}

bool isBreak(QChar c) { return c == QLatin1Char('\n'); }

// The runs of `kind` that hold a character of [from, to), or that a
// deletion at `from` joined, longer than `keep`: each becomes `with`.
template<typename Kind>
void shortenRuns(const QString &text, int from, int to, Kind kind, int keep, const QString &with,
                 QList<Replacement> &out)
{
    const int size = int(text.size());
    // Widens from i to the whole run, even beyond [from, to), and returns its end so that the loop
    // below resumes after it and records no run twice.
    const auto runAt = [&](int i) {
        int start = i;
        while (start > 0 && kind(text.at(start - 1)))
            --start;
        int end = i;
        while (end < size && kind(text.at(end)))
            ++end;
        if (end - start > keep)
            out.append({start, end - start, with});
        return end;
    };
    // A deletion leaves no new characters, only a seam. Taking "b" out of "a b c" gives "a  c"
    // with from = to = 2, and blanks on both sides of the seam make one run to shorten.
    if (from == to) {
        if (from > 0 && from < size && kind(text.at(from - 1)) && kind(text.at(from)))
            runAt(from);
        return;
    }
    for (int i = std::max(from, 0); i < std::min(to, size);) {
        if (kind(text.at(i)))
            i = runAt(i);
        else
            ++i;
    }
}

int cursorAfter(const QList<Replacement> &replacements, int cursor)
{
    // delta sums the length changes of the replacements wholly before the cursor. In "a  b" with
    // the cursor at 3, the run {1, 2} becomes one space, delta is -1 and the cursor lands at 2.
    int delta = 0;
    for (const Replacement &r : replacements) {
        if (cursor <= r.start)
            break;
        if (cursor >= r.start + r.length) {
            delta += int(r.text.size()) - r.length;
            continue;
        }
        // Inside a replaced run the cursor keeps its offset, but goes no further than the end of
        // the new text.
        return r.start + delta + std::min(cursor - r.start, int(r.text.size()));
    }
    return cursor + delta;
}

// Bold, italic, underline, strike-through, colour, three heading levels,
// bullet and numbered lines; the first alternative that matches wins.
const QRegularExpression &notation()
{
    // Bold must stand before italic, or the first two asterisks of "**a**" would match as an empty
    // italic. The dot does not match a line break, so inline marks have to close on their own
    // line. buildRichText relies on the group numbers, so a group added here shifts those it
    // tests.
    static const QRegularExpression pattern(
        QStringLiteral(R"((\*\*(.*?)\*\*)|(\*(.*?)\*)|(__(.*?)__)|(~~(.*?)~~)|(\{color:(#[0-9a-fA-F]{6})\}\((.*?)\))|)"
                       R"((^# (.*))|(^## (.*))|(^### (.*))|(^- (.*))|(^\d+\. (.*)))"),
        QRegularExpression::MultilineOption);
    return pattern;
}

const QColor kBulletRed(0xE3, 0x06, 0x13);

void append(QList<Span> &spans, QString text, const SpanStyle &style)
{
    if (text.isEmpty())
        return;
    // Neighbours of equal style are merged, so plain text around a numbered line stays one span.
    if (!spans.isEmpty() && spans.last().style == style)
        spans.last().text += text;
    else
        spans.append({std::move(text), style});
}

} // namespace

QString applied(const QString &text, const TextChange &change)
{
    QString out;
    out.reserve(text.size());
    int at = 0;
    // Needs replacements in ascending order without overlap, since each step copies the old text
    // from the end of the previous one.
    for (const Replacement &r : change.replacements) {
        out += QStringView(text).mid(at, r.start - at);
        out += r.text;
        at = r.start + r.length;
    }
    out += QStringView(text).mid(at);
    return out;
}

std::optional<TextChange> cleanTypedEdit(const QString &text, int from, int to, int cursor)
{
    QList<Replacement> replacements;
    shortenRuns(text, from, to, isBlank, 1, QStringLiteral(" "), replacements);
    shortenRuns(text, from, to, isBreak, 2, QStringLiteral("\n\n"), replacements);
    if (replacements.isEmpty())
        return std::nullopt;
    // The two passes each append in text order, but blanks come before breaks; cursorAfter and
    // applied both need a single ascending order.
    std::sort(replacements.begin(), replacements.end(),
              [](const Replacement &a, const Replacement &b) { return a.start < b.start; });
    return TextChange{replacements, cursorAfter(replacements, cursor)};
}

TextChange wrapSelection(const QString &text, int start, int end, const QString &marker)
{
    const int size = int(text.size());
    start = std::clamp(start, 0, size);
    end = std::clamp(end, start, size);
    // Both insertions count in the old text, so end is not moved by the first marker. With nothing
    // selected, the cursor ends up between the two markers.
    return TextChange{{{start, 0, marker}, {end, 0, marker}}, start + int(marker.size())};
}

TextChange insertAt(const QString &text, int anchor, const QString &insert)
{
    anchor = std::clamp(anchor, 0, int(text.size()));
    return TextChange{{{anchor, 0, insert}}, anchor + int(insert.size())};
}

QString hexFromColor(const QColor &color)
{
    // The mask drops the alpha, and the padding keeps six digits: blue 10 alone gives "#00000A".
    return QLatin1Char('#') + QStringLiteral("%1").arg(color.rgb() & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
}

QColor colorFromHex(const QString &hex)
{
    QString digits = hex;
    digits.remove(QLatin1Char('#'));
    bool ok = false;
    // The prefix supplies an opaque alpha, so "#E30613" is read as FFE30613. It would also make an
    // empty text parse, hence the separate check for no digits.
    const qulonglong value = (QStringLiteral("FF") + digits).toULongLong(&ok, 16);
    if (!ok || digits.isEmpty())
        return {};
    QColor color = QColor::fromRgba(QRgb(value & 0xFFFFFFFFu));
    color.setAlpha(255);
    return color;
}

QList<Span> buildRichText(const QString &content)
{
    const SpanStyle plain;
    QList<Span> spans;
    int at = 0;
    QRegularExpressionMatchIterator it = notation().globalMatch(content);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        // Text between two matches goes out plain. Matches are not searched again, so marks inside
        // a bold part or a bullet line stay as written.
        append(spans, content.mid(at, m.capturedStart() - at), plain);
        at = int(m.capturedEnd());
        SpanStyle style = plain;
        if (m.hasCaptured(1)) {
            style.weight = 700;
            append(spans, m.captured(2), style);
        } else if (m.hasCaptured(3)) {
            style.italic = true;
            append(spans, m.captured(4), style);
        } else if (m.hasCaptured(5)) {
            style.underline = true;
            append(spans, m.captured(6), style);
        } else if (m.hasCaptured(7)) {
            style.strikeOut = true;
            append(spans, m.captured(8), style);
        } else if (m.hasCaptured(9)) {
            style.color = colorFromHex(m.captured(10));
            append(spans, m.captured(11), style);
        } else if (m.hasCaptured(18)) {
            SpanStyle bullet = plain;
            bullet.color = kBulletRed;
            bullet.weight = 700;
            append(spans, QStringLiteral(" • "), bullet);
            append(spans, m.captured(19) + QLatin1Char('\n'), plain);
        } else if (m.hasCaptured(20)) {
            // The whole match is kept, because the number belongs to the visible text.
            append(spans, m.captured(0) + QLatin1Char('\n'), plain);
        } else {
            // The three heading levels.
            const int level = m.hasCaptured(12) ? 1 : m.hasCaptured(14) ? 2 : 3;
            style.pixelSize = level == 1 ? 24 : level == 2 ? 20 : 16;
            style.weight = 500;
            // The heading texts are groups 13, 15 and 17, which is 11 + 2 * level. The line's own
            // break is outside the match and follows later as plain text.
            append(spans, m.captured(11 + 2 * level) + QLatin1Char('\n'), style);
        }
    }
    append(spans, content.mid(at), plain);
    return spans;
}

} // namespace NoticeMarkup
