/*
 * Builds the bar with brandAppBar, passing an empty third argument.
 */
#include "widgets/shift_change_app_bar.h"

#include "widgets/common/brand_app_bar.h"

QWidget *shiftChangeAppBar(QWidget *screen, const QString &title, QWidget *below)
{
    return brandAppBar(screen, title, {}, below);
}
