#pragma once

#include <QColor>
#include <QIcon>

// The few line icons the sign-in screens and shared dialogs draw themselves,
// in any colour, so they look the same without an icon theme.
namespace Icons {
QIcon eye(const QColor &color);          // "show the password"
QIcon eyeOff(const QColor &color);       // "hide the password"
QIcon close(const QColor &color);        // a cross
QIcon logout(const QColor &color);       // a door with an arrow
// Any other 24 × 24 SVG body (the elements inside <svg>), with "currentColor".
QIcon fromSvg(const QString &body, const QColor &color);
} // namespace Icons
