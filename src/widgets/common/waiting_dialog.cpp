/*
 * Builds two waiting indicators around the same ring, one on a rounded surface and one directly on
 * the backdrop; the code only lays them out and leaves closing them to the opener.
 */
#include "widgets/common/waiting_dialog.h"

#include "widgets/theme/theme.h"
#include "widgets/common/progress_ring.h"

#include <QFrame>
#include <QVBoxLayout>

WaitingDialog::WaitingDialog(const QString &objectName, QWidget *parent, int width, int padding) : RoundedDialog(parent)
{
    setObjectName(objectName);
    setMaximumDialogWidth(width);
    auto *layout = new QVBoxLayout(surface());
    // With the defaults, 120 - 2 * 32 leaves at most 56 across for the ring.
    layout->setContentsMargins(padding, padding, padding, padding);
    layout->addWidget(new ProgressRing(Theme::brandRed, 36, 3.5), 0, Qt::AlignCenter);
}

WaitingRing::WaitingRing(const QString &objectName, QWidget *context) : BackdropDialog(context, barrierColor())
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new ProgressRing(Theme::brandRed, 36, 3.5), 0, Qt::AlignCenter);
}
