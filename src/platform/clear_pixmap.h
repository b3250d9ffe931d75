#pragma once

#include <QPixmap>

// A transparent pixmap of `size` logical pixels at the device pixel ratio
// `ratio`, ready to paint on.
QPixmap clearPixmap(const QSize &size, qreal ratio);
