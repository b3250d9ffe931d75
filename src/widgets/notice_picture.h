#pragma once

#include "widgets/common/full_screen_image_viewer.h"

#include <QString>
#include <QWidget>

// The picture of a notice opened from the notice dialogs, over the dialog
// that shows the notice.
namespace NoticePictures {
inline void show(QWidget *over, const QString &address, bool darkBarrier)
{
    Q_UNUSED(darkBarrier);
    showFullScreenImage(over, address);
}
} // namespace NoticePictures
