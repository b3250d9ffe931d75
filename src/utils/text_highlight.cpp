/*
 * Cuts a text into marked and unmarked pieces in one pass from left to right; the empty query is
 * settled first, since it would never move the loop forward.
 */
#include "utils/text_highlight.h"

namespace TextHighlight {

QList<Piece> split(const QString &text, const QString &query)
{
    QList<Piece> pieces;
    if (text.isEmpty())
        return pieces;
    if (query.isEmpty()) {
        pieces.append({text, false});
        return pieces;
    }
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype at = text.indexOf(query, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        // Skipped when two matches touch, so no piece is empty: "Banana" with "an" gives "B",
        // "an", "an" and "a", the middle two marked.
        if (at > from)
            pieces.append({text.mid(from, at - from), false});
        pieces.append({text.mid(at, query.size()), true});
        from = at + query.size();
    }
    if (from < text.size())
        pieces.append({text.mid(from), false});
    return pieces;
}

} // namespace TextHighlight
