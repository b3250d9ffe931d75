/*
 * Derives the two things an avatar can show from plain strings, the initials and the photo
 * address, and keeps no state.
 */
#include "widgets/common/avatar.h"

#include "utils/api_constants.h"
#include "utils/string_extensions.h"

#include <QStringList>

namespace Avatar {

QString initials(const std::optional<QString> &name)
{
    if (!name || name->isEmpty())
        return QStringLiteral("??");
    const QStringList parts = name->trimmed().split(QLatin1Char(' '));
    if (parts.first().isEmpty())
        return QStringLiteral("??");
    QString initials = firstCharacter(parts.first()).toUpper();
    if (parts.size() >= 2 && !parts.last().isEmpty())
        initials += firstCharacter(parts.last()).toUpper();
    return initials;
}

QString photoAddress(const QString &photo)
{
    if (photo.startsWith(QLatin1String("http")))
        return photo;
    return ApiConstants::baseUrl() + QStringLiteral("/uploads/profile_pics/") + photo;
}

} // namespace Avatar
