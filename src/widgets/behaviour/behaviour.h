#pragma once

// The application-wide behaviours of windows and the keyboard, one filter
// each on the application, installed once by the composition root beside
// the theme (which holds the looks):
// - WheelGuard: a value field takes the wheel only when aimed at;
// - WholeRows: a drop-down's list shows whole entries, inside its window;
// - DialogScrim: the window under a modal dialog is dimmed;
// - TabChain: Tab goes in the order the window is drawn in;
// - FocusMark: the ring shows the keyboard's focus, and only it;
// - DialogPlace: every dialog lies inside its application window;
// - FocusKeeper: a closing dialog gives the keyboard back.
// Later calls do nothing.
namespace Behaviour {
void install();
} // namespace Behaviour
