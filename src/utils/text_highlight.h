#pragma once

#include <QList>
#include <QString>

// Marks the occurrences of a search text inside a text, ignoring case.
//
//     for (const TextHighlight::Piece &piece : TextHighlight::split(title, query))
//         append(piece.text, piece.match ? markedStyle : plainStyle);
//
// The search runs from the start of the text; each next search begins right
// after the previous match, so matches never overlap. Every piece is cut from
// the text as written: joined, the pieces give the text back unchanged, and a
// match keeps the text's own letter case. Letters are compared one by one by
// their case-folded form, so no letter changes length while comparing and the
// marks stay where the letters are ("İ" included). An empty query marks
// nothing: the whole text is one unmarked piece.
namespace TextHighlight {

struct Piece {
    QString text;
    bool match = false;

    friend bool operator==(const Piece &, const Piece &) = default;
};

// The pieces of `text`, in order; none for an empty text.
QList<Piece> split(const QString &text, const QString &query);

} // namespace TextHighlight
