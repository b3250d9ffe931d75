#include "screens/shift_change_requests_screen.h"

ShiftChangeRequestsScreen::ShiftChangeRequestsScreen(QWidget *parent) : UnderConstructionScreen(QStringLiteral("ShiftChangeRequestsScreen"), parent) {}
