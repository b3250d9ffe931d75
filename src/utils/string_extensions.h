#pragma once

#include <QString>

// The accent-free form of a text, for searches that ignore diacritics: each
// accented Latin letter of a fixed table becomes its base letter (capitals
// stay capitals); every other character, including letters outside the
// table such as Ý, Æ, ß or Þ, is kept. Callers that compare without case
// lower-case both sides themselves.
QString withoutDiacritics(const QString &text);
