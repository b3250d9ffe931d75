#pragma once

#include <functional>

class QPixmap;
class QRect;
class QWidget;

// Cross-fades a widget's content through a change: a picture of what it
// showed fades out above the changed content. The picture paints itself at
// a falling opacity (no graphics effect), so the widget under it and the
// cards around it draw as they always do.
//
//     CrossFade::run(figures, 300, [&] { showFigures(category); });
namespace CrossFade {
// Runs `change` at once; the fade follows when `widget` is visible.
void run(QWidget *widget, int durationMs, const std::function<void()> &change);
// Shows `picture` at `geometry` in `parent`, above its children, fading out
// over `durationMs`, then gone. Clicks pass through it.
void fadeOut(QWidget *parent, const QPixmap &picture, const QRect &geometry, int durationMs);
} // namespace CrossFade
