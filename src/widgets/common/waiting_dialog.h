#pragma once

#include "widgets/common/backdrop_dialog.h"
#include "widgets/common/rounded_dialog.h"

// A small rounded dialog with a centred progress ring, shown while something
// the next step needs is still on its way. The opener closes it (accept when
// the wait is over, reject when it failed); it has no button of its own.
//
//     auto *waiting = new WaitingDialog(QStringLiteral("unitsWaitingDialog"), this);
//     connect(loader, &Loader::settled, waiting, &QDialog::accept);
//     const int result = co_await DialogRunner::run(waiting);
//     if (result != QDialog::Accepted) co_return;
class WaitingDialog : public RoundedDialog {
    Q_OBJECT
public:
    // At most `width` wide, with `padding` around the ring.
    explicit WaitingDialog(const QString &objectName, QWidget *parent = nullptr, int width = 120, int padding = 32);
};

// The same wait as the ring alone, centred on the dimmed window: no frame,
// no text. Used as WaitingDialog is; Escape rejects it.
class WaitingRing : public BackdropDialog {
    Q_OBJECT
public:
    // The dimming of the window below, as under every dialog.
    static QColor barrierColor() { return QColor(0, 0, 0, 138); }

    explicit WaitingRing(const QString &objectName, QWidget *context);
};
