#pragma once

#include <QString>

#include <optional>

// The user's role, in this order.
enum class UserRole { admin, gerente, coordenador, master, colaborador, desconhecido };

namespace UserRoles {
// The value's name alone ("gerente"): what the role change sends.
QString name(UserRole role);
// "UserRole.<name>".
QString toString(UserRole role);
// Lower-cases the text and compares it with each name; no trimming. No text
// or no match gives `desconhecido`.
UserRole fromString(const std::optional<QString> &text);
} // namespace UserRoles
