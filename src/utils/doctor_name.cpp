/*
 * Abbreviates the inner words of a name and keeps the outer two whole.
 */
#include "utils/doctor_name.h"

#include "utils/string_extensions.h"

#include <QStringList>

QString shortDoctorName(const QString &name)
{
    const QStringList words = name.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 3)
        return name;
    QStringList parts;
    parts.reserve(words.size());
    parts.append(words.constFirst());
    // With four words, i takes 1 and 2; the last word is appended after the loop.
    for (qsizetype i = 1; i + 1 < words.size(); ++i)
        parts.append(firstCharacter(words.at(i)) + QLatin1Char('.'));
    parts.append(words.constLast());
    return parts.join(QLatin1Char(' '));
}
