/*
 * Converts user roles to and from text. name() holds the only spelling of each role; toString()
 * puts a prefix before it, and fromString() compares against it for each entry of kRoles.
 */
#include "models/usuario_cargo.h"

#include <array>

namespace {
// A role missing here could never be read from text and would come out as `desconhecido`.
constexpr std::array kRoles{UserRole::admin, UserRole::gerente, UserRole::coordenador,
                            UserRole::master, UserRole::colaborador, UserRole::desconhecido};
}

namespace UserRoles {

QString name(UserRole role)
{
    switch (role) {
    case UserRole::admin:
        return QStringLiteral("admin");
    case UserRole::gerente:
        return QStringLiteral("gerente");
    case UserRole::coordenador:
        return QStringLiteral("coordenador");
    case UserRole::master:
        return QStringLiteral("master");
    case UserRole::colaborador:
        return QStringLiteral("colaborador");
    case UserRole::desconhecido:
        return QStringLiteral("desconhecido");
    }
    return QStringLiteral("desconhecido");
}

QString toString(UserRole role) { return QStringLiteral("UserRole.") + name(role); }

UserRole fromString(const std::optional<QString> &text)
{
    if (!text)
        return UserRole::desconhecido;
    // Only the input is lower-cased, so the texts in name() must stay lower case to match.
    // "Gerente" gives `gerente`; "UserRole.gerente", the form toString() writes, matches nothing.
    const QString lower = text->toLower();
    for (UserRole role : kRoles) {
        if (lower == name(role))
            return role;
    }
    return UserRole::desconhecido;
}

} // namespace UserRoles
