// Awaiting a dialog from a coroutine: one resumption however the dialog
// ends, Rejected for a dialog destroyed unfinished, the dialog deleted
// afterwards, a press outside, and the callback form that runs only while
// its screen is mounted.

#include "widgets/common/dialog_runner.h"
#include "widgets/common/navigator.h"

#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QWidget>

#include <optional>

namespace {

// Counts how often the awaiting coroutine resumed and what it got.
struct Awaiting {
    int resumed = 0;
    int result = -1;
};

QCoro::Task<> await(QDialog *dialog, Awaiting *state, bool pressOutsideCloses)
{
    const int result = co_await DialogRunner::run(dialog, pressOutsideCloses);
    ++state->resumed;
    state->result = result;
}

// A window with a dialog that a coroutine awaits.
struct Running {
    QWidget window;
    QPointer<QDialog> dialog = new QDialog(&window);
    Awaiting state;
    std::optional<QCoro::Task<>> task;

    bool start(bool pressOutsideCloses = false)
    {
        window.resize(400, 300);
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        task.emplace(await(dialog, &state, pressOutsideCloses));
        return QTest::qWaitFor([&] { return dialog->isVisible(); }, TestWait::boundMs);
    }
};

} // namespace

class DialogRunnerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void endings_data()
    {
        QTest::addColumn<QList<int>>("finishes");   // done() calls in one turn; none: destroyed unfinished
        QTest::addColumn<int>("result");
        QTest::newRow("accepted") << QList<int>{QDialog::Accepted} << int(QDialog::Accepted);
        QTest::newRow("rejected") << QList<int>{QDialog::Rejected} << int(QDialog::Rejected);
        // A load that settles and a press outside may both end it.
        QTest::newRow("finished twice") << QList<int>{QDialog::Accepted, QDialog::Rejected} << int(QDialog::Accepted);
        QTest::newRow("destroyed while awaited") << QList<int>{} << int(QDialog::Rejected);
    }
    void endings()
    {
        QFETCH(QList<int>, finishes);
        QFETCH(int, result);
        Running r;
        QVERIFY(r.start());
        if (finishes.isEmpty())
            delete r.dialog;
        for (int code : finishes)
            r.dialog->done(code);
        QCOMPARE(r.state.resumed, 0);   // from the event loop, not inside done()
        QTRY_COMPARE(r.state.resumed, 1);
        QCOMPARE(r.state.result, result);
        // Deleted after the answer; a second resumption would have come
        // before that deletion.
        QTRY_VERIFY(!r.dialog);
        QCOMPARE(r.state.resumed, 1);
    }

    void aPressOutsideRejects()
    {
        Running r;
        QVERIFY(r.start(true));
        QVERIFY(!r.dialog->isModal());
        auto *barrier = r.window.findChild<QWidget *>(QStringLiteral("dialogBarrier"));
        QVERIFY(barrier);
        QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(5, 5));
        QTRY_COMPARE(r.state.resumed, 1);
        QCOMPARE(r.state.result, int(QDialog::Rejected));
        QTRY_VERIFY(!r.dialog);
        QTRY_VERIFY(!r.window.findChild<QWidget *>(QStringLiteral("dialogBarrier")));
    }

    void theCallbackRunsOnlyForAMountedContext_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("mounted") << false;
        QTest::newRow("removed meanwhile") << true;
    }
    void theCallbackRunsOnlyForAMountedContext()
    {
        QFETCH(bool, removed);
        QWidget screen;
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        QPointer<QDialog> dialog = new QDialog(&screen);
        QList<int> answers;
        DialogRunner::open(dialog, &screen, [&](int result) { answers.append(result); });
        QTRY_VERIFY(dialog->isVisible());
        if (removed)
            Navigator::markRemoved(&screen);
        dialog->accept();
        QTRY_VERIFY(!dialog);
        QCOMPARE(answers, removed ? QList<int>() : QList<int>{QDialog::Accepted});
    }
};

QTEST_MAIN(DialogRunnerTest)
#include "test_dialog_runner.moc"
