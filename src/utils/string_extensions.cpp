#include "utils/string_extensions.h"

#include <QHash>

namespace {

// Base letter and the letters it replaces (62 replacements in all).
const QHash<QChar, QChar> &replacements()
{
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
    for (QChar &ch : out) {
        const auto it = table.constFind(ch);
        if (it != table.constEnd())
            ch = *it;
    }
    return out;
}

QString firstCharacter(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    const qsizetype length = trimmed.at(0).isHighSurrogate() && trimmed.size() > 1 ? 2 : 1;
    return trimmed.left(length);
}
