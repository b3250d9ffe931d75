#pragma once

#include <QString>

// A doctor's short name as the schedule shows it in its cells: the first
// word, the initial of every middle word followed by ".", and the last word
// ("Ana Beatriz Souza Lima" gives "Ana B. S. Lima"). The words are the
// trimmed name split at spaces; a name of fewer than three words is given
// back unchanged, surrounding spaces included. Runs of spaces separate words
// like one space: they never make empty words. The empty name stays empty.
// Full names are used everywhere else (search results, printed week).
QString shortDoctorName(const QString &name);
