// How long ago, in Portuguese: every row of the table at its boundaries,
// the rounding and moments in the future.

#include "utils/relative_time.h"

#include <QTest>

class RelativeTimeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void phrases_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("text");
        // The units are qint64 because 30 days are 2,592,000,000 ms, more than a 32-bit int holds,
        // and because a row's values must match the column's type.
        constexpr qint64 s = 1000;
        constexpr qint64 min = 60 * s;
        constexpr qint64 h = 60 * min;
        constexpr qint64 d = 24 * h;
        // A negative elapsed time falls into the lowest row of the table.
        QTest::newRow("future") << -5 * d << "há alguns segundos";
        QTest::newRow("now") << qint64(0) << "há alguns segundos";
        QTest::newRow("44 s") << 44 * s << "há alguns segundos";
        QTest::newRow("44.999 s") << 45 * s - 1 << "há alguns segundos";
        QTest::newRow("45 s") << 45 * s << "há cerca de um minuto";
        QTest::newRow("59 s") << 59 * s << "há cerca de um minuto";
        QTest::newRow("89.999 s") << 90 * s - 1 << "há cerca de um minuto";
        QTest::newRow("90 s rounds 1.5 up") << 90 * s << "há 2 minutos";
        QTest::newRow("2 min 29 s") << 149 * s << "há 2 minutos";
        QTest::newRow("2 min 30 s") << 150 * s << "há 3 minutos";
        // 44 min 59 s rounds to 45 but stays in the minutes row, since the row is chosen by the
        // unrounded time.
        QTest::newRow("44 min 59 s") << 45 * min - s << "há 45 minutos";
        QTest::newRow("45 min") << 45 * min << "há cerca de uma hora";
        QTest::newRow("90 min") << 90 * min << "há 2 horas";
        QTest::newRow("23 h 59 min") << 24 * h - min << "há 24 horas";
        QTest::newRow("24 h") << 24 * h << "há um dia";
        // Days are not rounded here: 1.5 days stay one day, and the plural begins at 48 h.
        QTest::newRow("36 h") << 36 * h << "há um dia";
        QTest::newRow("48 h") << 48 * h << "há 2 dias";
        QTest::newRow("29 d 12 h") << 29 * d + 12 * h << "há 30 dias";
        QTest::newRow("30 d") << 30 * d << "há cerca de um mês";
        QTest::newRow("59 d") << 59 * d << "há cerca de um mês";
        QTest::newRow("60 d") << 60 * d << "há 2 meses";
        QTest::newRow("75 d rounds 2.5 up") << 75 * d << "há 3 meses";
        // Months count as 30 days: 364/30 is about 12.1, so twelve months is still possible just
        // before a year.
        QTest::newRow("364 d") << 364 * d << "há 12 meses";
        QTest::newRow("365 d") << 365 * d << "há cerca de um ano";
        QTest::newRow("729 d") << 729 * d << "há cerca de um ano";
        QTest::newRow("730 d") << 730 * d << "há 2 anos";
        // The extra 12 hours make 912.5 days, exactly 2.5 years of 365 days, and the half rounds
        // up.
        QTest::newRow("912 d rounds 2.5 up") << 912 * d + 12 * h << "há 3 anos";
    }
    void phrases()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, text);
        QCOMPARE(RelativeTime::fromElapsed(elapsedMs), text);
    }

    void fromMoments()
    {
        // A fixed moment passed as the second argument keeps the results independent of the
        // machine's clock.
        const QDateTime now(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC);
        QCOMPARE(RelativeTime::format(now.addSecs(-90), now), u"há 2 minutos"_qs);
        // The zone of either side does not matter, only the instants.
        QCOMPARE(RelativeTime::format(now.addDays(-365).toLocalTime(), now), u"há cerca de um ano"_qs);
        // A moment one hour ahead gives a negative difference, read like the present.
        QCOMPARE(RelativeTime::format(now.addSecs(3600), now), u"há alguns segundos"_qs);
    }
};

QTEST_GUILESS_MAIN(RelativeTimeTest)
#include "test_relative_time.moc"
