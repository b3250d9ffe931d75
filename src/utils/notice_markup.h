#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// The notation of a notice's content as the notice editor writes and
// previews it, with no widget involved: the clean-up of what is typed, the
// toolbar's edits and the preview's reading of the text.
//
//     // a keystroke inserted [from, to) and left the cursor at `cursor`:
//     if (auto fix = NoticeMarkup::cleanTypedEdit(text, from, to, cursor)) ...
//     NoticeMarkup::TextChange bold = NoticeMarkup::wrapSelection(text, start, end, u"**"_qs);
//     QList<NoticeMarkup::Span> spans = NoticeMarkup::buildRichText(text);
//
// Positions are indices into the QString (UTF-16 units), as a text field's
// cursor counts them.
namespace NoticeMarkup {

// One piece of text replaced by another; positions in the text before the change.
struct Replacement {
    int start = 0;
    int length = 0;
    QString text;

    bool operator==(const Replacement &) const = default;
};

// Replacements that do not overlap, in ascending order, and where the
// cursor stands afterwards (nothing selected).
struct TextChange {
    QList<Replacement> replacements;
    int cursor = 0;

    bool operator==(const TextChange &) const = default;
};

// The text after the change.
QString applied(const QString &text, const TextChange &change);

// After a typed edit that left [from, to) as the inserted text (from == to
// for a deletion) and the cursor at `cursor`: a run of two or more spaces or
// tabs that the edit made becomes one space, and a run of three or more line
// breaks becomes two (a blank line stays). Only runs that hold an inserted
// character, or that a deletion joined, are touched; no value when there is
// nothing to change.
std::optional<TextChange> cleanTypedEdit(const QString &text, int from, int to, int cursor);

// `marker` before and after the selection [start, end); the cursor right
// after the opening marker. With nothing selected the cursor ends between
// the two markers.
TextChange wrapSelection(const QString &text, int start, int end, const QString &marker);

// `insert` put in at `anchor` (where the selection was begun), nothing
// replaced; the cursor right after it.
TextChange insertAt(const QString &text, int anchor, const QString &insert);

// A colour text as the notice's `tag_color`: "#" and six upper-case hex
// digits of red, green and blue.
QString hexFromColor(const QColor &color);
// Every "#" removed, the rest read as the RGB part of an opaque colour
// (an unreadable text gives opaque black).
QColor colorFromHex(const QString &hex);

// How a piece of the preview is drawn. The defaults are the plain style:
// 14 px, weight 400, black at 87 %.
struct SpanStyle {
    int pixelSize = 14;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = QColor(0, 0, 0, 222);

    bool operator==(const SpanStyle &) const = default;
};

struct Span {
    QString text;
    SpanStyle style;

    bool operator==(const Span &) const = default;
};

// The preview of the content: matches of the notation from left to right,
// the first form that matches at a position winning; forms do not nest and
// the text between matches is plain. Headings, bullet and numbered lines
// end in a line break of their own, and the line break that followed them
// in the text comes after it as plain text.
QList<Span> buildRichText(const QString &content);

} // namespace NoticeMarkup
