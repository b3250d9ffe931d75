/*
 * Styles a progress bar as a strip 4 px high, without text.
 */
#include "widgets/common/thin_progress_bar.h"

#include "widgets/theme/theme.h"

ThinProgressBar::ThinProgressBar(QWidget *parent) : QProgressBar(parent)
{
    // With minimum and maximum both 0, Qt shows a busy indicator.
    setRange(0, 0);
    setTextVisible(false);
    setFixedHeight(4);
    setStyleSheet(QStringLiteral("QProgressBar { border: none; background: #F8C9CC; }"
                                 " QProgressBar::chunk { background: %1; }")
                      .arg(Theme::brandRed.name()));
    hide();
}
