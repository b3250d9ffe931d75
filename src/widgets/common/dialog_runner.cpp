/*
 * Turns the closing of a dialog into a value that a coroutine can await. run() shows the dialog,
 * either window-modal or with a cover over its parent, then suspends on DialogResult until the
 * dialog is finished or destroyed. open() wraps the same path for callers that are not coroutines
 * and drops the answer when their context is no longer mounted.
 */
#include "widgets/common/dialog_runner.h"

#include "widgets/common/navigator.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>

#include <coroutine>
#include <memory>

namespace {

// A transparent cover over the window while a dialog that a press outside
// closes is open: the press lands here and closes the dialog.
class OutsidePressBarrier : public QWidget {
public:
    OutsidePressBarrier(QWidget *host, QDialog *dialog) : QWidget(host), m_dialog(dialog)
    {
        setObjectName(QStringLiteral("dialogBarrier"));
        setGeometry(host->rect());
        // The cover is not in a layout, so it has to follow the host's size by itself.
        host->installEventFilter(this);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (m_dialog)
            m_dialog->reject();
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

private:
    QPointer<QDialog> m_dialog;
};

// Awaits a dialog's result, resuming the coroutine once.
class DialogResult {
public:
    explicit DialogResult(QDialog *dialog) : m_dialog(dialog) {}

    bool await_ready() const noexcept { return m_dialog.isNull(); }
    void await_suspend(std::coroutine_handle<> handle)
    {
        // Shared with the slots below, which can still be called after the awaiting coroutine has
        // gone on and this object is gone.
        auto state = std::make_shared<State>();
        state->handle = handle;
        m_state = state;
        auto finish = [state](int result) {
            // The first ending wins: after finished(Accepted), the later deletion of the dialog
            // calls this again with Rejected, which must neither replace the result nor resume the
            // handle twice.
            if (state->finished)
                return;
            state->finished = true;
            state->result = result;
            // Resumed from the event loop, not from inside the dialog's signal, so that the
            // coroutine never runs in the middle of the dialog's own closing or destruction.
            QTimer::singleShot(0, qApp, [state] { state->handle.resume(); });
        };
        QObject::connect(m_dialog, &QDialog::finished, m_dialog, finish);
        QObject::connect(m_dialog, &QObject::destroyed, qApp, [finish] { finish(QDialog::Rejected); });
    }
    // There is no state when the dialog was already gone and the coroutine never suspended.
    int await_resume() const noexcept { return m_state ? m_state->result : int(QDialog::Rejected); }

private:
    struct State {
        std::coroutine_handle<> handle;
        bool finished = false;
        int result = QDialog::Rejected;
    };
    QPointer<QDialog> m_dialog;
    std::shared_ptr<State> m_state;
};

} // namespace

namespace DialogRunner {

namespace {
// Parameters are taken by value because they must live in the coroutine's frame across the wait.
QCoro::Task<> runThen(QDialog *dialog, QPointer<QWidget> context, std::function<void(int)> onClosed,
                      bool pressOutsideCloses)
{
    const int result = co_await run(dialog, pressOutsideCloses);
    if (Navigator::isMounted(context))
        onClosed(result);
}
} // namespace

void open(QDialog *dialog, QWidget *context, std::function<void(int result)> onClosed, bool pressOutsideCloses)
{
    // The returned task is dropped on purpose: a QCoro task goes on running without its handle.
    runThen(dialog, context, std::move(onClosed), pressOutsideCloses);
}

QCoro::Task<int> run(QDialog *dialog, bool pressOutsideCloses)
{
    QPointer<QDialog> guard(dialog);
    if (pressOutsideCloses && dialog->parentWidget()) {
        // A modal dialog would block its parent window, and the cover in it would never receive
        // the press.
        dialog->setWindowModality(Qt::NonModal);
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
        auto *barrier = new OutsidePressBarrier(dialog->parentWidget(), dialog);
        QObject::connect(dialog, &QDialog::finished, barrier, &QObject::deleteLater);
        barrier->show();
        barrier->raise();
    } else {
        dialog->open();
    }
    DialogResult closed(dialog);
    const int result = co_await closed;
    if (guard)
        guard->deleteLater();
    co_return result;
}

} // namespace DialogRunner
