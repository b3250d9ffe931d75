#pragma once

#include <QString>

class QWidget;

// The application's named routes.
//
//   "/"                       AuthWrapper (the first screen)
//   "/login"                  LoginScreen
//   "/register"               CadastroScreen
//   "/reset-password…?token=" ResetPasswordScreen for the decoded token: any
//                             name that begins with "/reset-password" and
//                             whose query carries `token`
//
// Anything else, and "/reset-password" without `token`, has no route.
namespace Routes {

inline const QString root = QStringLiteral("/");
inline const QString login = QStringLiteral("/login");
inline const QString registration = QStringLiteral("/register");
inline const QString resetPassword = QStringLiteral("/reset-password");

// The screen of a route name, or nullptr when no route matches.
QWidget *build(const QString &name);

} // namespace Routes
