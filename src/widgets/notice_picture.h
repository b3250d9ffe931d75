#pragma once

#include "widgets/dashboard_sections/noticias_section/notice_image_dialog.h"

#include <QColor>
#include <QString>
#include <QWidget>

// The picture of a notice opened from the notice dialogs, over the dialog
// that shows the notice: the news board's picture dialog, behind a darker
// dimming when the carousel asks for it.
namespace NoticePictures {
inline void show(QWidget *over, const QString &address, bool darkBarrier)
{
    NoticeImageDialog::open(over, address,
                            darkBarrier ? QColor(0, 0, 0, 204) : NoticeImageDialog::defaultBarrier());
}
} // namespace NoticePictures
