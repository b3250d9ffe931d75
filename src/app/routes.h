#pragma once

#include "widgets/common/route_names.h"

#include <QString>
#include <QVariant>

class HolderRegistry;
class QWidget;

// The screens behind the route names (widgets/common/route_names.h), each
// built with the holders it needs. The navigator of the main window is
// handed this factory; nothing else builds a screen of another capability.
namespace Routes {

// The screen of a route name and its value, or nullptr when no route matches.
QWidget *build(HolderRegistry &holders, const QString &name, const QVariant &argument = {});

} // namespace Routes
