#pragma once

// The application-wide behaviours of windows and the keyboard, one filter
// each on the application (made through AppFilter), installed once by the
// composition root (AppSetup::applyLooksAndBehaviour); the theme holds the
// looks and installs none of them:
// - WheelGuard: the wheel changes only what the person picked;
// - WholeRows: a drop-down shows whole entries, its list inside its window;
// - MenuPlace: a menu lies inside its application window;
// - DialogScrim: the window under a modal dialog is dimmed;
// - TabChain: Tab goes in the order the window is drawn in;
// - FocusMark: the ring shows the keyboard's focus, and only it;
// - ButtonKeys: Enter presses the focused button, as space does;
// - DialogPlace: every dialog lies inside its application window;
// - FocusKeeper: a closing dialog gives the keyboard back;
// - OpeningFocus: an opening dialog or page has the keyboard in its first
//   field;
// - FormEnter: Enter in a form of several fields sends nothing.
// Later calls do nothing.
namespace Behaviour {
void install();
} // namespace Behaviour
