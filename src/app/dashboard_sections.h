#pragma once

#include "widgets/shell/dashboard_screen.h"

class HolderRegistry;

// The dashboard's sections by index (DashboardScreen::Section), each built
// with the holders it needs: the dashboard hosts them and knows none of
// their classes.
namespace DashboardSections {

DashboardScreen::SectionFactory factory(HolderRegistry &holders);

} // namespace DashboardSections
