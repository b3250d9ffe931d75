#pragma once

#include <QString>

// The accent-free form of a text, for searches that ignore diacritics: each
// accented Latin letter of a fixed table becomes its base letter (capitals
// stay capitals); every other character, including letters outside the
// table such as Ý, Æ, ß or Þ, is kept. Callers that compare without case
// lower-case both sides themselves.
QString withoutDiacritics(const QString &text);

// The first character of `text` once the blanks around it are gone, as
// the reader sees one: a whole grapheme cluster (an accented letter written
// with a combining mark, an emoji with its skin tone or a family joined by
// zero-width joiners), never half of a UTF-16 pair. The letter of an
// avatar, an initial. Empty when the text holds only blanks.
//
//     firstCharacter(u" Valéria "_qs);   // "V"
//     firstCharacter(u"😀 Ana"_qs);       // "😀"
QString firstCharacter(const QString &text);

// The first `count` characters of `text` as written (grapheme clusters, as
// above); the whole text when it has fewer.
//
//     leadingCharacters(u"Inês Prado"_qs, 2);   // "In"
QString leadingCharacters(const QString &text, int count);
