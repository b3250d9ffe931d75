#include "utils/doctor_name.h"

#include <QStringList>

namespace {

// The first character of a word, a surrogate pair kept whole.
QString initial(const QString &word)
{
    if (word.size() >= 2 && word.at(0).isHighSurrogate() && word.at(1).isLowSurrogate())
        return word.left(2);
    return word.left(1);
}

} // namespace

QString shortDoctorName(const QString &name)
{
    const QStringList words = name.trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 3)
        return name;
    QStringList parts;
    parts.reserve(words.size());
    parts.append(words.constFirst());
    for (qsizetype i = 1; i + 1 < words.size(); ++i)
        parts.append(initial(words.at(i)) + QLatin1Char('.'));
    parts.append(words.constLast());
    return parts.join(QLatin1Char(' '));
}
