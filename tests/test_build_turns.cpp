// Pieces of pages built one per turn of the event loop: those asked to come
// first, then those of widgets on screen, then the rest in order; an owner
// finished at once with what lies inside it; a piece of a widget that went
// is dropped.

#include "widgets/common/build_turns.h"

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
};

QTEST_MAIN(BuildTurnsTest)
#include "test_build_turns.moc"
