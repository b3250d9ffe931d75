/*
 * Hands its name to the UnderConstructionScreen base and adds nothing.
 */
#include "screens/rh_shift_change_screen.h"

RhShiftChangeScreen::RhShiftChangeScreen(QWidget *parent) : UnderConstructionScreen(QStringLiteral("RhShiftChangeScreen"), parent) {}
