#pragma once

#include <functional>

class QWidget;

// Cross-fades a widget's content through a change: a picture of what it
// shows now fades out above it while the changed content fades in.
//
//     CrossFade::run(figures, 300, [&] { showFigures(category); });
namespace CrossFade {
// Runs `change` at once; the fade follows when `widget` is visible.
void run(QWidget *widget, int durationMs, const std::function<void()> &change);
} // namespace CrossFade
