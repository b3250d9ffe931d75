// The December snow over the schedule's unit cards: where the flakes start,
// how they fall, fade and sway, and that the snow takes no click.

#include "widgets/schedule/snow_overlay.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

// In the motion tests the card is never shown and time is moved by hand with advance(), so they
// wait for nothing. The last test shows the card and lets the animation run by itself.
class SnowOverlayTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void snowFlakesStartWithinTheirRanges()
    {
        QWidget card;
        auto *snow = new SnowOverlay(&card);
        const SnowOverlay::Settings &s = snow->settings();
        QCOMPARE(int(snow->flakes().size()), 150);
        QCOMPARE(s.flakeSize, 4);
        QCOMPARE(s.color.rgba(), 0xFFF44336u);
        for (const SnowOverlay::Flake &f : snow->flakes()) {
            QVERIFY(f.left >= 90 && f.left <= 230);
            QVERIFY(f.sway >= 20 && f.sway <= 110);
            QVERIFY(f.swayTimeMs >= 5000 && f.swayTimeMs <= 20000);
            QVERIFY(f.fallTimeMs >= 10000 && f.fallTimeMs <= 60000);
            QVERIFY(f.top >= 200 && f.top <= 540);
            // No time has passed, so neither fade nor sway may show yet.
            QCOMPARE(snow->opacity(f), 1.0);
            QCOMPARE(snow->position(f), QPointF(f.left, f.top));
        }
    }

    void snowFallsFadesSwaysAndStartsAgain()
    {
        QWidget card;
        SnowOverlay::Settings settings;
        settings.flakeCount = 1;
        auto *snow = new SnowOverlay(&card, settings, 7);
        // A copy, because the restart below gives the flake new values while the first fall time
        // and top are still needed.
        const SnowOverlay::Flake first = snow->flakes().front();

        // Half way down: even speed, partly faded (a circular ease-in fades late).
        snow->advance(first.fallTimeMs / 2);
        const SnowOverlay::Flake &flake = snow->flakes().front();
        QCOMPARE(flake.startMs, qint64(0));
        // For a top of 300 the expected height is 300 + 240 / 2 = 420.
        QVERIFY(qAbs(snow->position(flake).y() - (first.top + (540 - first.top) / 2.0)) < 0.01);
        const qreal halfway = snow->opacity(flake);
        // The circular curve gives about 0.87 here. A linear fade would give exactly 0.5 and fail.
        QVERIFY(halfway < 1.0 && halfway > 0.5);

        // At the end of the fall the flake starts again from 200 with new values.
        snow->advance(first.fallTimeMs - first.fallTimeMs / 2);
        const SnowOverlay::Flake &again = snow->flakes().front();
        QCOMPARE(again.top, 200);
        // The two steps add up to the whole fall even when it is odd: 10001 = 5000 + 5001.
        QCOMPARE(again.startMs, qint64(first.fallTimeMs));
        QCOMPARE(snow->opacity(again), 1.0);
        QVERIFY(again.left >= 90 && again.left <= 230);
    }

    void swayGoesBackAndForth()
    {
        QWidget card;
        SnowOverlay::Settings settings;
        settings.flakeCount = 1;
        // Equal limits pin the drawn values, and a 60 s fall outlasts the 10 s path, so no restart
        // can change left midway.
        settings.fallTimeMinMs = settings.fallTimeMaxMs = 60000;
        settings.swayTimeMinMs = settings.swayTimeMaxMs = 5000;
        settings.swayMin = settings.swayMax = 100;
        auto *snow = new SnowOverlay(&card, settings, 3);
        const int left = snow->flakes().front().left;
        // A sine ease out and back, 5000 ms each way: at 1250 ms the offset is 100 * (1 - cos 45°)
        // / 2 = 14.64.
        const QList<QPair<int, qreal>> path{{1250, 14.64}, {2500, 50}, {5000, 100}, {7500, 50}, {10000, 0}};
        qint64 now = 0;
        for (const auto &[at, offset] : path) {
            // advance() takes a step, not a point in time, hence the difference.
            snow->advance(at - now);
            now = at;
            QVERIFY2(qAbs(snow->position(snow->flakes().front()).x() - (left + offset)) < 0.1,
                     qPrintable(QString::number(at)));
        }
    }

    void snowCoversTheCardAndLetsTheMouseThrough()
    {
        QWidget card;
        auto *layout = new QVBoxLayout(&card);
        auto *button = new QPushButton(QStringLiteral("Abaixo da neve"));
        layout->addWidget(button);
        auto *snow = new SnowOverlay(&card);
        card.resize(600, 700);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));

        QCOMPARE(snow->geometry(), card.rect());
        QVERIFY(snow->testAttribute(Qt::WA_TransparentForMouseEvents));
        snow->raise(); // even drawn on top, it takes no click
        const QPoint centre = button->geometry().center();
        QCOMPARE(card.childAt(centre), button);
        QSignalSpy clicked(button, &QPushButton::clicked);
        // The click goes to the window, so Qt has to find the widget under it. Sent straight to
        // the button, it would prove nothing about the snow.
        QTest::mouseClick(card.windowHandle(), Qt::LeftButton, {}, centre);
        QCOMPARE(clicked.count(), 1);

        card.resize(800, 900);
        QCOMPARE(snow->geometry(), QRect(0, 0, 800, 900));

        QVERIFY(snow->isAnimating());
        const qint64 before = snow->elapsedMs();
        // QTRY_VERIFY keeps the event loop running, which the animation needs to move its clock.
        QTRY_VERIFY(snow->elapsedMs() > before);
        card.hide();
        QVERIFY(!snow->isAnimating());
    }
};

QTEST_MAIN(SnowOverlayTest)
#include "test_snow_overlay.moc"
