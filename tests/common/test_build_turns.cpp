// Pieces of pages built one per turn of the event loop: those asked to come
// first, then those of widgets on screen, then the rest in order; an owner
// finished at once with what lies inside it; a piece of a widget that went
// is dropped; a pass of the event loop runs no more pieces than its budget
// holds; a list made a batch at a time.

#include "widgets/common/build_turns.h"

#include <QAbstractEventDispatcher>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTimer>

class BuildTurnsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstThenOnScreenThenInOrder()
    {
        // One piece a turn, whatever they take.
        BuildTurns::setTurnBudget(0);
        QWidget shown;
        shown.show();
        QVERIFY(QTest::qWaitForWindowExposed(&shown));
        QWidget hidden;
        QStringList ran;
        // Another timer of the event loop ticks between the pieces.
        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(0);
        connect(&ticker, &QTimer::timeout, [&ticks] { ++ticks; });
        QList<int> ticksAtPiece;
        auto piece = [&](const char *name) {
            return [&ran, &ticks, &ticksAtPiece, name] {
                ran << QString::fromLatin1(name);
                ticksAtPiece << ticks;
            };
        };
        BuildTurns::queue(&hidden, "hidden 1", piece("hidden 1"));
        BuildTurns::queue(&shown, "shown", piece("shown"));
        BuildTurns::queue(&hidden, "hidden 2", piece("hidden 2"));
        BuildTurns::queue(&hidden, "first 1", piece("first 1"), BuildTurns::Order::First);
        BuildTurns::queue(&hidden, "first 2", piece("first 2"), BuildTurns::Order::First);
        QVERIFY(BuildTurns::pending(&hidden));
        QSignalSpy ranSignal(BuildTurns::notifier(), &BuildTurns::ran);
        ticker.start();
        QTRY_VERIFY(!BuildTurns::pending(&hidden) && !BuildTurns::pending(&shown));
        QCOMPARE(ran, (QStringList{u"first 1"_qs, u"first 2"_qs, u"shown"_qs, u"hidden 1"_qs, u"hidden 2"_qs}));
        QCOMPARE(ranSignal.size(), 5);
        QCOMPARE(QString::fromLatin1(BuildTurns::lastRan()), u"hidden 2"_qs);
        // One piece a turn: the other timer ticked between every two.
        for (int i = 1; i < ticksAtPiece.size(); ++i)
            QVERIFY2(ticksAtPiece.at(i) > ticksAtPiece.at(i - 1), qPrintable(QString::number(i)));
        BuildTurns::setTurnBudget(BuildTurns::defaultBudgetMs);
    }

    void finishRunsWhatLiesInsideAndGoneOwnersAreDropped()
    {
        QWidget page;
        auto *inner = new QWidget(&page);
        QWidget other;
        auto *gone = new QWidget;
        QStringList ran;
        BuildTurns::queue(&other, "other", [&ran] { ran << u"other"_qs; });
        BuildTurns::queue(gone, "gone", [&ran] { ran << u"gone"_qs; });
        BuildTurns::queue(inner, "inner", [&ran, inner] {
            ran << u"inner"_qs;
            // Queued by a piece being finished: finished as well.
            BuildTurns::queue(inner, "inner again", [&ran] { ran << u"inner again"_qs; });
        });
        BuildTurns::queue(&page, "page", [&ran] { ran << u"page"_qs; });
        BuildTurns::finish(&page);
        QCOMPARE(ran, (QStringList{u"inner"_qs, u"page"_qs, u"inner again"_qs}));
        QVERIFY(!BuildTurns::pending(&page));
        QVERIFY(BuildTurns::pending(&other));
        delete gone;
        QTRY_VERIFY(!BuildTurns::pending(&other));
        QCOMPARE(ran.last(), u"other"_qs);
        QVERIFY(!ran.contains(u"gone"_qs));
    }

    void aPassRunsNoMorePiecesThanItsBudgetHolds()
    {
        // Each piece takes 3 ms; with a budget of 5 ms a pass holds one:
        // the second would pass the budget by what it took the last time.
        BuildTurns::setTurnBudget(5);
        QWidget page;
        quint64 passes = 0;
        auto counted = connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::awake,
                               [&passes] { ++passes; });
        QList<quint64> passAtPiece;
        for (int i = 0; i < 5; ++i) {
            BuildTurns::queue(&page, "three milliseconds", [&passes, &passAtPiece] {
                passAtPiece << passes;
                QElapsedTimer busy;
                busy.start();
                while (busy.nsecsElapsed() < 3'000'000) {
                }
            });
        }
        QTRY_VERIFY(!BuildTurns::pending(&page));
        disconnect(counted);
        QCOMPARE(passAtPiece.size(), 5);
        for (int i = 1; i < passAtPiece.size(); ++i)
            QVERIFY2(passAtPiece.at(i) > passAtPiece.at(i - 1), qPrintable(QString::number(i)));
        BuildTurns::setTurnBudget(BuildTurns::defaultBudgetMs);
    }

    void aListIsMadeABatchAtATime()
    {
        QWidget page;
        auto *rows = new QWidget(&page);
        QList<int> made;
        int done = 0;
        BuildTurns::each(rows, "rows", 10, 4, [&made](int index) { made << index; }, [&done] { ++done; });
        // The first batch at once, the rest later.
        QCOMPARE(made, (QList<int>{0, 1, 2, 3}));
        QVERIFY(BuildTurns::pending(&page));
        QCOMPARE(done, 0);
        QTRY_COMPARE(made.size(), 10);
        QCOMPARE(made, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
        QCOMPARE(done, 1);

        // finish() makes the rest now; a list whose owner went stops.
        made.clear();
        BuildTurns::each(rows, "rows", 6, 2, [&made](int index) { made << index; }, [&done] { ++done; });
        BuildTurns::finish(&page);
        QCOMPARE(made.size(), 6);
        QCOMPARE(done, 2);
        made.clear();
        auto *gone = new QWidget(&page);
        BuildTurns::each(gone, "rows", 6, 2, [&made](int index) { made << index; }, [&done] { ++done; });
        delete gone;
        QTest::qWait(50);
        QCOMPARE(made, (QList<int>{0, 1}));
        QCOMPARE(done, 2);
        // Nothing to make: done at once.
        BuildTurns::each(rows, "rows", 0, 2, [&made](int index) { made << index; }, [&done] { ++done; });
        QCOMPARE(done, 3);
    }
};

QTEST_MAIN(BuildTurnsTest)
#include "test_build_turns.moc"
