#pragma once

#include <QCoroTask>

#include <functional>

class QDialog;
class QWidget;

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
//
// Without a coroutine of its own, a screen hands over what follows the answer;
// it runs only while `context` is still mounted (Navigator::isMounted):
//
//     DialogRunner::open(dialog, this, [this](int result) {
//         if (result == QDialog::Accepted) m_controller->resetAll();
//     });
namespace DialogRunner {
QCoro::Task<int> run(QDialog *dialog, bool pressOutsideCloses = false);
void open(QDialog *dialog, QWidget *context, std::function<void(int result)> onClosed,
          bool pressOutsideCloses = false);
} // namespace DialogRunner
