#pragma once

#include <QString>

// The accent-free form of a text, for searches that ignore diacritics: each
// accented Latin letter of a fixed table becomes its base letter (capitals
// stay capitals); every other character, including letters outside the
// table such as Ý, Æ, ß or Þ, is kept. Callers that compare without case
// lower-case both sides themselves.
QString withoutDiacritics(const QString &text);

// The first character of `text` once the blanks around it are gone, as
// written (a character outside the basic plane whole): the letter of an
// avatar. Empty when the text holds only blanks.
//
//     firstCharacter(u" Valéria "_qs);   // "V"
QString firstCharacter(const QString &text);
