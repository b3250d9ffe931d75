#pragma once

#include <QCoroTask>

class QDialog;

// Shows a dialog from a coroutine and completes with its result once it
// closed; the dialog is deleted afterwards.
//
//     const int result = co_await DialogRunner::run(new MyDialog(this));
//     if (!Navigator::isMounted(self) || result != QDialog::Accepted) co_return;
//
// Such a dialog blocks the window below it; with `pressOutsideCloses` a press
// on the window below closes it without a result instead (a transparent cover
// catches that press). The waiting coroutine is resumed exactly once, from the
// event loop, however often the dialog is finished (a load that settles and a
// press outside may both close it in one turn); a dialog destroyed unfinished
// gives Rejected.
namespace DialogRunner {
QCoro::Task<int> run(QDialog *dialog, bool pressOutsideCloses = false);
} // namespace DialogRunner
