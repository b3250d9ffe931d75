#pragma once

class QWidget;

// Fades a widget in from the background behind it: a cover in that colour,
// above the widget and as large as it, turns from opaque to clear and goes.
// It draws nothing but a fill, so a frame costs what repainting the visible
// part of the widget costs, however tall the widget is (an opacity effect
// would render the whole widget into a picture at every frame). Clicks pass
// through the cover.
//
//     FadeIn::run(column, 500);
namespace FadeIn {
void run(QWidget *widget, int durationMs);
// The cover running over `widget`, or null once the fade is over.
QWidget *coverOf(const QWidget *widget);
} // namespace FadeIn
