/*
 * Folds accents for searches and cuts texts by visible characters. Folding looks each UTF-16 unit
 * up in one table; cutting walks grapheme boundaries, and firstCharacter is that walk with a count
 * of 1 on trimmed text.
 */
#include "utils/string_extensions.h"

#include <QHash>
#include <QTextBoundaryFinder>

namespace {

// Base letter and the letters it replaces (62 replacements in all).
const QHash<QChar, QChar> &replacements()
{
    // Built on the first call and kept for the rest of the run.
    static const QHash<QChar, QChar> table = [] {
        const std::pair<char16_t, const char16_t *> groups[] = {
            {u'A', u"ÀÁÂÃÄÅ"}, {u'a', u"àáâãäå"}, {u'O', u"ÒÓÔÕÖØ"}, {u'o', u"òóôõöø"},
            {u'E', u"ÈÉÊË"},   {u'e', u"èéêëð"},  {u'C', u"Ç"},      {u'c', u"ç"},
            {u'D', u"Ð"},      {u'I', u"ÌÍÎÏ"},   {u'i', u"ìíîï"},   {u'U', u"ÙÚÛÜ"},
            {u'u', u"ùúûü"},   {u'N', u"Ñ"},      {u'n', u"ñ"},      {u'S', u"Š"},
            {u's', u"š"},      {u'Y', u"Ÿ"},      {u'y', u"ÿý"},     {u'Z', u"Ž"},
            {u'z', u"ž"},
        };
        QHash<QChar, QChar> map;
        for (const auto &[base, letters] : groups) {
            for (const char16_t *p = letters; *p; ++p)
                map.insert(QChar(*p), QChar(base));
        }
        return map;
    }();
    return table;
}

} // namespace

QString withoutDiacritics(const QString &text)
{
    const auto &table = replacements();
    QString out = text;
    // Letters are swapped one for one, so length and positions match the original: "Inês" becomes
    // "Ines".
    for (QChar &ch : out) {
        const auto it = table.constFind(ch);
        if (it != table.constEnd())
            ch = *it;
    }
    return out;
}

QString leadingCharacters(const QString &text, int count)
{
    if (count <= 0 || text.isEmpty())
        return {};
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    // toNextBoundary gives -1 when no boundary is left. For "😀 Ana" with count 1 the first
    // boundary is 2, since the emoji takes two units, and left(2) keeps it whole.
    for (int i = 0; i < count && end >= 0 && end < text.size(); ++i) {
        const qsizetype next = graphemes.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

QString firstCharacter(const QString &text) { return leadingCharacters(text.trimmed(), 1); }
