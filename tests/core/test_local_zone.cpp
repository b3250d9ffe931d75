// LocalZone: the local zone looked up once for a whole reply gives the local
// times that reading record by record gives, daylight-saving changes included,
// and it leaves TZ as it found it.

#include "models/chat/chat_model.h"
#include "models/local_zone.h"
#include "models/notifications/notification_model.h"

#include <QTest>

#include <ctime>

namespace {

void setZone(const QByteArray &tz)
{
    if (tz.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", tz);
    tzset();
}

// Notifications whose times sit on both sides of New York's changes of 2025
// (9 March 02:00 EST is 07:00 UTC; 2 November 02:00 EDT is 06:00 UTC), plus
// local texts around them and in the hour that repeats.
Json notificationsAroundChanges()
{
    const char *const times[] = {
        "2025-03-09T06:59:59Z",     "2025-03-09T07:00:00Z",      "2025-03-09T07:30:00.500Z",
        "2025-03-09T01:59:59-05:00", "2025-03-09T03:00:00",
        "2025-11-02T05:30:00Z",     "2025-11-02T05:59:59.999Z",  "2025-11-02T06:00:00Z",
        "2025-11-02T06:30:00+00:00", "2025-11-02T01:30:00",       "2025-11-02T02:00:00",
        "2025-07-01T12:00:00Z",     "2025-12-31T23:59:59Z",      "2025-07-01 12:00:00",
    };
    Json list = Json::array();
    int id = 1;
    for (const char *at : times)
        list.push_back({{"id", id++}, {"title", "t"}, {"created_at", at}});
    return list;
}

QList<NotificationModel> readAll(const Json &json)
{
    return JsonRead::list(json, "notificações", &NotificationModel::fromJson);
}

} // namespace

class LocalZoneTest : public QObject {
    Q_OBJECT

    QByteArray m_tz;

private slots:
    void initTestCase() { m_tz = qEnvironmentVariableIsSet("TZ") ? qgetenv("TZ") : QByteArray(); }
    void cleanup() { setZone(m_tz); }

    void sameLocalTimesAsRecordByRecord_data()
    {
        QTest::addColumn<QByteArray>("tz");
        QTest::newRow("named zone with daylight saving") << QByteArray("America/New_York");
        QTest::newRow("rule-only zone") << QByteArray("EST5EDT,M3.2.0,M11.1.0");
        // The system's zone: the zone looked up once is the one in use.
        QTest::newRow("system zone") << QByteArray();
    }
    void sameLocalTimesAsRecordByRecord()
    {
        QFETCH(QByteArray, tz);
        setZone(tz);
        const Json json = notificationsAroundChanges();
        const QList<NotificationModel> expected = readAll(json);
        QList<NotificationModel> inOneZone;
        {
            const LocalZone zone;
            inOneZone = readAll(json);
        }
        QCOMPARE(inOneZone.size(), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            const QDateTime &want = expected.at(i).created_at;
            const QDateTime &got = inOneZone.at(i).created_at;
            const QByteArray row = json.at(size_t(i)).at("created_at").get<std::string>().c_str();
            QVERIFY2(got.timeSpec() == Qt::LocalTime, row);
            QVERIFY2(got.toMSecsSinceEpoch() == want.toMSecsSinceEpoch(), row);
            QVERIFY2(got.date() == want.date() && got.time() == want.time(), row);
            QVERIFY2(got.offsetFromUtc() == want.offsetFromUtc(), row);
        }
        if (tz == "America/New_York") {
            // The readings themselves: EST before the spring change, EDT after.
            QCOMPARE(inOneZone.at(0).created_at.time(), QTime(1, 59, 59));
            QCOMPARE(inOneZone.at(1).created_at.time(), QTime(3, 0));
            QCOMPARE(inOneZone.at(6).created_at.offsetFromUtc(), -4 * 3600);
            QCOMPARE(inOneZone.at(7).created_at.offsetFromUtc(), -5 * 3600);
            // A local time in the skipped hour is no time, either way.
            const Json skipped = {{"id", 1}, {"title", "t"}, {"created_at", "2025-03-09T02:30:00"}};
            QVERIFY_THROWS_EXCEPTION(DecodingError, NotificationModel::fromJson(skipped));
            const LocalZone zone;
            QVERIFY_THROWS_EXCEPTION(DecodingError, NotificationModel::fromJson(skipped));
        }

        // Chat times take the same way.
        const Json message = {{"sender_id", 1}, {"recipient_id", 2}, {"text", "oi"},
                              {"timestamp", "2025-11-02T05:59:59.999Z"}};
        const ChatMessage one = ChatMessage::fromJson(message);
        const LocalZone zone;
        const ChatMessage inZone = ChatMessage::fromJson(message);
        QCOMPARE(inZone.timestamp.timeSpec(), Qt::LocalTime);
        QCOMPARE(inZone.timestamp.time(), one.timestamp.time());
    }

    void leavesTzAsItFoundIt()
    {
        setZone(QByteArray());
        {
            const LocalZone outer;
            {
                const LocalZone inner;
                QVERIFY(!inner.pinned());
            }
            // The inner scope did not end the outer one's.
            QCOMPARE(qEnvironmentVariableIsSet("TZ"), outer.pinned());
        }
        QVERIFY(!qEnvironmentVariableIsSet("TZ"));

        setZone("America/Sao_Paulo");
        {
            const LocalZone zone;
            QVERIFY(!zone.pinned());
            QCOMPARE(qgetenv("TZ"), QByteArray("America/Sao_Paulo"));
        }
        QCOMPARE(qgetenv("TZ"), QByteArray("America/Sao_Paulo"));
    }
};

QTEST_GUILESS_MAIN(LocalZoneTest)
#include "test_local_zone.moc"
