// The carousel of pages: turns on its timer, wraps around, pauses while
// pressed and while a dialog is open over it, and its page scale.

#include "widgets/notices/carousel.h"

#include <QDialog>
#include <QLabel>
#include <QTest>

namespace {

// A timer the test fires itself.
class ManualTimer : public CarouselTimer {
public:
    // Counts each call, even when the timer is already active, so a test can tell a restarted
    // period from one that merely kept running.
    void start(int ms) override
    {
        interval = ms;
        active = true;
        ++starts;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    // Emits whether or not the timer is active. The pressed and hidden tests rely on this to
    // deliver a tick after stop().
    void fire() { Q_EMIT timeout(); }

    int interval = 0;
    bool active = false;
    int starts = 0;
};

// Members are initialized in the order they are declared, so window and timer must stay above
// carousel, whose constructor takes both.
struct Shown {
    QWidget window;
    ManualTimer *timer = new ManualTimer;
    Carousel *carousel = new Carousel(&window, timer);

    explicit Shown(int pages)
    {
        QList<QWidget *> list;
        for (int i = 0; i < pages; ++i)
            list.append(new QLabel(QStringLiteral("Página %1").arg(i)));
        carousel->setPages(list);
        carousel->setGeometry(0, 0, 640, 360);
        window.resize(640, 360);
        window.show();
    }
    // Fires once and waits for the turn to end.
    bool turn()
    {
        timer->fire();
        // The turn must have begun by the time fire() returns. If it has not, this is false at
        // once and the wait is skipped.
        return carousel->isTurning() && QTest::qWaitFor([&] { return !carousel->isTurning(); }, TestWait::boundMs);
    }
};

} // namespace

class CarouselTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void turnsOnItsTimerAndWrapsAround()
    {
        Shown s(3);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        QVERIFY(s.timer->isActive());
        QCOMPARE(s.timer->interval, Carousel::turnIntervalMs);
        QVERIFY(s.carousel->page(0)->isVisible());
        QList<int> seen;
        // Connected after the window is up, so the list holds only the changes made by the four
        // turns below.
        connect(s.carousel, &Carousel::currentIndexChanged, this, [&](int i) { seen << i; });
        for (int i = 0; i < 4; ++i)
            QVERIFY(s.turn());
        QCOMPARE(seen, (QList<int>{1, 2, 0, 1}));   // after the last page, the first
        QCOMPARE(s.carousel->currentIndex(), 1);
        QVERIFY(s.carousel->page(1)->isVisible());
        QVERIFY(!s.carousel->page(0)->isVisible());
        QCOMPARE(s.carousel->pageRect().width(), 640 - 2 * Carousel::pageMargin);
    }

    void aSinglePageTurnsOntoItself()
    {
        Shown s(1);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        // With one page the next index is 0 again, yet turn() still requires a turn to start and
        // end.
        QVERIFY(s.turn());
        QCOMPARE(s.carousel->currentIndex(), 0);
        QVERIFY(s.carousel->page(0)->isVisible());
    }

    void noTurnWhilePressed()
    {
        Shown s(3);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        // The press goes to the page, not to the carousel itself, so the carousel has to notice
        // presses on its children.
        QTest::mousePress(s.carousel->page(0), Qt::LeftButton);
        QVERIFY(s.carousel->isPressed());
        QVERIFY(!s.timer->isActive());
        s.timer->fire();   // a tick already on its way
        QVERIFY(!s.carousel->isTurning());
        // Read after the press, so the difference of one below comes from the release alone.
        const int starts = s.timer->starts;
        QTest::mouseRelease(s.carousel->page(0), Qt::LeftButton);
        QVERIFY(!s.carousel->isPressed());
        QVERIFY(s.timer->isActive());
        QCOMPARE(s.timer->starts, starts + 1);   // a fresh 4 s period
        QVERIFY(s.turn());
        QCOMPARE(s.carousel->currentIndex(), 1);
    }

    void noTurnWhileADialogIsOpenOverIt()
    {
        Shown s(2);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        auto *dialog = new QDialog(&s.window);
        dialog->show();
        QVERIFY(s.carousel->turnsPaused());
        // Only the effect of the tick is checked here. Unlike the pressed case, nothing is said
        // about whether the timer is stopped.
        s.timer->fire();
        QVERIFY(!s.carousel->isTurning());
        QCOMPARE(s.carousel->currentIndex(), 0);
        dialog->close();
        QVERIFY(s.turn());
        QCOMPARE(s.carousel->currentIndex(), 1);
    }

    void hiddenItStops()
    {
        Shown s(2);
        QVERIFY(QTest::qWaitForWindowExposed(&s.window));
        s.window.hide();
        QVERIFY(!s.timer->isActive());
        s.timer->fire();
        QVERIFY(!s.carousel->isTurning());
    }

    void pageScale_data()
    {
        QTest::addColumn<qreal>("distance");
        QTest::addColumn<qreal>("scale");
        // easeOut = cubic Bézier (0, 0, 0.58, 1) of clamp(1 - 0.3 d).
        QTest::newRow("0") << 0.0 << 1.0;
        QTest::newRow("0.5") << 0.5 << 0.963423;   // easeOut(0.85)
        // The sign must not matter: without the absolute value, 1 + 0.15 would clamp to 1 and the
        // scale would be 1.0 instead of 0.963423.
        QTest::newRow("-0.5") << -0.5 << 0.963423;
        QTest::newRow("1") << 1.0 << 0.870423;     // easeOut(0.7)
        // 1 - 0.3 * 4 is -0.2, which clamps to 0, and the curve starts at 0.
        QTest::newRow("4") << 4.0 << 0.0;          // clamped
    }
    void pageScale()
    {
        QFETCH(qreal, distance);
        QFETCH(qreal, scale);
        // The expected values are rounded to six decimals and the curve is solved numerically,
        // hence a tolerance instead of an exact comparison.
        QVERIFY2(qAbs(Carousel::pageScale(distance) - scale) < 1e-3, qPrintable(QString::number(Carousel::pageScale(distance))));
    }

    void turnCurve()
    {
        // Fast out, slow in: cubic Bézier (0.4, 0, 0.2, 1); half the time is
        // about three quarters of the way.
        QVERIFY(qAbs(Carousel::fastOutSlowIn().valueForProgress(0.5) - 0.775561) < 1e-3);
        QCOMPARE(Carousel::fastOutSlowIn().valueForProgress(1.0), 1.0);
    }
};

QTEST_MAIN(CarouselTest)
#include "test_carousel.moc"
