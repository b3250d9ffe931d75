// The headset rotation timer on an injected clock, the in-memory preference
// store and the fake sound player: the time shown, what is saved in each
// state, the restore, and the round's end with its prompt answered, dismissed
// or overtaken by a reset.

#include "support/fake_sound_player.h"
#include "support/test_env.h"

#include "platform/sound_player.h"
#include "providers/headset_timer_provider.h"

#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// The tests read and write these keys in the store directly, so they check the saved state itself
// and not the provider's view of it. A running timer keeps its end time, a paused or reset one its
// remaining whole seconds.
const QString kRunning = QStringLiteral("timer_isRunning");
const QString kSide = QStringLiteral("timer_currentSide");
const QString kEnd = QStringLiteral("timer_endTime");
const QString kRemaining = QStringLiteral("timer_remainingSeconds");

// A start with a fraction of a second, far from any real "now".
const QDateTime kStart = QDateTime(QDate(2025, 3, 10), QTime(8, 0, 0, 250));

// A full round in milliseconds, the unit of remainingMs(). The saved remaining time is in seconds,
// so the two differ by a factor of 1000.
constexpr qint64 kRound = HeadsetTimerProvider::roundMs;

// Counts the running QTimers among the provider's child objects. It is 1 while a round counts down
// and 0 once it has ended; 2 would mean that a restart left the old tick alive.
int activeTicks(const HeadsetTimerProvider &timer)
{
    int active = 0;
    for (const QTimer *t : timer.findChildren<QTimer *>())
        active += t->isActive() ? 1 : 0;
    return active;
}

} // namespace

// Each test builds its provider with restoredTimer(), moves m_now by hand and lets the event loop
// run until the provider's tick has read the new time. Hours pass in this way without waiting for
// them, but a moved clock shows in remainingMs() only after a tick, hence the tickedTo() calls
// before a pause or a reset. The results are read from the provider, its signals, the preference
// store and the fake player.
class HeadsetTimerTest : public QObject {
    Q_OBJECT

    TestStores m_stores{};
    FakeSoundPlayer *m_player = nullptr;
    // The time the provider sees. It stands still until a test assigns it.
    QDateTime m_now;

    // The function captures this and not a copy of the time, so a later change of m_now reaches
    // timers that already exist.
    HeadsetTimerProvider::Clock clock()
    {
        return [this] { return m_now; };
    }

    // A timer on the test's clock, its stored state restored.
    std::unique_ptr<HeadsetTimerProvider> restoredTimer()
    {
        // The restore ends with changed, emitted from the event loop after construction, which is
        // why a spy attached here still catches it. Stored values must be in place before this
        // call. After 15 s without the signal the timer is returned all the same, with a warning.
        auto timer = std::make_unique<HeadsetTimerProvider>(clock());
        QSignalSpy changed(timer.get(), &HeadsetTimerProvider::changed);
        if (!changed.wait(15000))
            qWarning("the stored state was not restored");
        return timer;
    }

    // Waits for the tick that reads the moved clock.
    static bool tickedTo(HeadsetTimerProvider &timer, qint64 remainingMs)
    {
        // Compares for exact equality, which is sound because the clock stands still: later ticks
        // read the same value. False after 15 s without a match.
        return QTest::qWaitFor([&] { return timer.remainingMs() == remainingMs; }, 15000);
    }

private Q_SLOTS:
    void init()
    {
        // Store and player are put in place before a test builds its timer.
        m_stores = TestStores::install();
        auto player = std::make_unique<FakeSoundPlayer>();
        m_player = player.get();
        Platform::setSoundPlayer(std::move(player));
        m_now = kStart;
    }

    // The beep the provider names ships as a WAV the media player reads
    // without extra codecs; the bell of its views beside it.
    void beepAndBellAreAssets()
    {
        // A resource URL starts with "qrc:/" while QFile wants ":/", so the first three characters
        // are dropped.
        QFile beep(SoundPlayer::assetUrl(HeadsetTimerProvider::beepAsset).toString().mid(3));
        QVERIFY2(beep.open(QIODevice::ReadOnly), qPrintable(beep.fileName()));
        const QByteArray wav = beep.readAll();
        QCOMPARE(wav.left(4), QByteArray("RIFF"));
        QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
        QCOMPARE(wav.at(20), char(1));   // PCM
        // The division gives 2205, so the file must be larger than 2249 bytes.
        QVERIFY(wav.size() > 44 + 22050 / 10);   // at least a tenth of a second
        QFile bell(QStringLiteral(":/assets/icons/notification_icon.svg"));
        QVERIFY(bell.open(QIODevice::ReadOnly));
        QVERIFY(bell.readAll().startsWith("<svg "));
    }

    // ------------------------------------------------------------ the time

    void formattedTime_data()
    {
        QTest::addColumn<qint64>("elapsedMs");   // since the start; -1: never started
        QTest::addColumn<QString>("shown");
        QTest::newRow("3600 s") << qint64(-1) << "01:00:00";
        QTest::newRow("59 min 59.6 s") << qint64(400) << "00:59:59";
        // Leaves 754999 ms, which is 12 min 34 s and 999 ms; the fraction is cut.
        QTest::newRow("12 min 34.999 s") << kRound - 754999 << "00:12:34";
        QTest::newRow("1 ms left: cut, not rounded") << kRound - 1 << "00:00:00";
        QTest::newRow("zero") << kRound << "00:00:00";
    }
    void formattedTime()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, shown);
        auto timer = restoredTimer();
        // With -1 the timer is left unstarted and shows the full hour it has without stored
        // values.
        if (elapsedMs >= 0) {
            timer->startTimer();
            m_now = kStart.addMSecs(elapsedMs);
            QVERIFY(tickedTo(*timer, kRound - elapsedMs));
        }
        QCOMPARE(timer->formattedRemainingTime(), shown);
    }

    // -------------------------------------------------------------- saving

    void savedState_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<bool>("running");
        QTest::addColumn<QString>("side");
        QTest::addColumn<qint64>("endMs");       // -1: none stored
        QTest::addColumn<qint64>("remaining");   // -1: none stored
        // The end is the start plus a full round, and no remaining time is stored beside it.
        QTest::newRow("running") << "start" << true << "Esquerdo" << (kStart.toMSecsSinceEpoch() + kRound) << qint64(-1);
        QTest::newRow("paused at 12 min 34.6 s") << "pause" << false << "Esquerdo" << qint64(-1) << qint64(754);
        // The new round counts from the moment of the call, 600 s after the start, so its end lies
        // 600 s later than that of the first.
        QTest::newRow("next round") << "next round" << true << "Direito"
                                    << (kStart.addSecs(600).toMSecsSinceEpoch() + kRound) << qint64(-1);
        QTest::newRow("reset") << "reset" << false << "Esquerdo" << qint64(-1) << qint64(3600);
    }
    void savedState()
    {
        QFETCH(QString, step);
        QFETCH(bool, running);
        QFETCH(QString, side);
        QFETCH(qint64, endMs);
        QFETCH(qint64, remaining);
        auto timer = restoredTimer();
        timer->startTimer();
        if (step == u"pause") {
            m_now = kStart.addMSecs(kRound - 754600);
            // The pause must come after this tick, so that 754600 ms are left. They are saved as
            // 754, the fraction dropped.
            QVERIFY(tickedTo(*timer, 754600));
            timer->stopTimer();
            QCOMPARE(timer->formattedRemainingTime(), QStringLiteral("00:12:34"));
        } else if (step == u"next round") {
            // No tick is awaited here: the next round takes its end from the clock itself.
            m_now = kStart.addSecs(600);
            timer->setupNextRound();
        } else if (step == u"reset") {
            m_now = kStart.addSecs(600);
            // Lets the remaining time fall to 3000000 ms first, so the 3600 s found afterwards
            // come from the reset and not from an untouched timer.
            QVERIFY(tickedTo(*timer, kRound - 600000));
            timer->resetTimer();
        }
        const MemoryPreferenceStore &store = *m_stores.preferences;
        QCOMPARE(store.getBool(kRunning), std::optional<bool>(running));
        QCOMPARE(store.getString(kSide), std::optional<QString>(side));
        // A negative column stands for a missing key, so a value left over from the state before
        // also fails the test.
        QCOMPARE(store.getInt(kEnd), endMs < 0 ? std::nullopt : std::optional<qint64>(endMs));
        QCOMPARE(store.getInt(kRemaining), remaining < 0 ? std::nullopt : std::optional<qint64>(remaining));
        QCOMPARE(timer->isRunning(), running);
        QCOMPARE(timer->currentSide(), side);
    }

    void stopWhenStoppedSavesNothing()
    {
        auto timer = restoredTimer();
        QSignalSpy changed(timer.get(), &HeadsetTimerProvider::changed);
        timer->stopTimer();
        // An empty store also shows that the restore wrote nothing.
        QVERIFY(m_stores.preferences->values.isEmpty());

        // Nor after a round ended (stopped at zero, the end time kept).
        timer->startTimer();
        m_now = kStart.addMSecs(kRound);
        QVERIFY(tickedTo(*timer, 0));
        // Cleared after the round has ended and before the stop, so whatever is found below was
        // written by stopTimer().
        m_stores.preferences->values.clear();
        changed.clear();
        timer->stopTimer();
        QVERIFY(m_stores.preferences->values.isEmpty());
        QCOMPARE(changed.count(), 0);
        QCOMPARE(timer->endTime(), std::optional<QDateTime>(kStart.addMSecs(kRound)));
    }

    // -------------------------------------------------------------- restore

    void restoresAnEndAheadExactly()
    {
        // The odd 123 ms would be lost if the restore went through whole seconds.
        const QDateTime end = kStart.addMSecs(45 * 60 * 1000 + 123);
        m_stores.preferences->setBool(kRunning, true);
        m_stores.preferences->setString(kSide, QStringLiteral("Direito"));
        m_stores.preferences->setInt(kEnd, end.toMSecsSinceEpoch());
        auto timer = restoredTimer();
        QVERIFY(timer->isRunning());
        QCOMPARE(timer->currentSide(), QStringLiteral("Direito"));
        QCOMPARE(timer->remainingMs(), qint64(45 * 60 * 1000 + 123));
        QCOMPARE(timer->endTime(), std::optional<QDateTime>(end));
        // Still counting towards the same end.
        QCOMPARE(m_stores.preferences->getInt(kEnd), std::optional<qint64>(end.toMSecsSinceEpoch()));
        m_now = kStart.addSecs(60);
        // 2700123 ms less the 60000 that passed leaves 2640123.
        QVERIFY(tickedTo(*timer, 44 * 60 * 1000 + 123));
        QCOMPARE(activeTicks(*timer), 1);
    }

    // ------------------------------------------------------- end of a round

    void startAfterADismissedPromptEndsTheRoundAgain()
    {
        auto timer = restoredTimer();
        QSignalSpy prompts(timer.get(), &HeadsetTimerProvider::showAlertDialog);
        timer->startTimer();
        // A tick seldom falls on the exact end, so the clock is set 5 ms past it.
        m_now = kStart.addMSecs(kRound + 5);
        QTRY_COMPARE_WITH_TIMEOUT(prompts.count(), 1, 15000);
        QVERIFY(!timer->isRunning());
        QCOMPARE(m_player->played, QStringList{HeadsetTimerProvider::beepAsset});
        QCOMPARE(activeTicks(*timer), 0);

        // The prompt was dismissed; "Iniciar" keeps the passed end time.
        m_now = kStart.addMSecs(kRound + 60000);
        // The end time passed a minute ago, so the next tick ends the round at once, with a second
        // prompt and a second beep. The time shown stays at zero and does not go negative.
        timer->startTimer();
        QVERIFY(timer->isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(prompts.count(), 2, 15000);
        QCOMPARE(prompts.at(1).at(0).toString(), QStringLiteral("Direito"));
        QCOMPARE(m_player->played.size(), 2);
        // The prompt names the side to change to; the current side stays until setupNextRound().
        QCOMPARE(timer->currentSide(), QStringLiteral("Esquerdo"));
        QCOMPARE(timer->formattedRemainingTime(), QStringLiteral("00:00:00"));
    }

    void resetWhilePromptOpenThenOkGivesRight()
    {
        auto timer = restoredTimer();
        QSignalSpy prompts(timer.get(), &HeadsetTimerProvider::showAlertDialog);
        timer->startTimer();
        m_now = kStart.addMSecs(kRound);
        QTRY_COMPARE_WITH_TIMEOUT(prompts.count(), 1, 15000);
        QCOMPARE(prompts.first().at(0).toString(), QStringLiteral("Direito"));

        timer->resetTimer();   // "Resetar" while the prompt is still open
        QCOMPARE(timer->currentSide(), QStringLiteral("Esquerdo"));
        // The side is flipped from the one current at the call. The reset had put it back to
        // "Esquerdo", so "OK" gives "Direito" as it would have without the reset.
        timer->setupNextRound();   // then "OK"
        QCOMPARE(timer->currentSide(), QStringLiteral("Direito"));
        QVERIFY(timer->isRunning());
        QCOMPARE(timer->remainingMs(), kRound);
        QCOMPARE(timer->endTime(), std::optional<QDateTime>(m_now.addMSecs(kRound)));
    }

    void nextRoundWhileRunningLeavesOneTick()
    {
        auto timer = restoredTimer();
        timer->startTimer();
        m_now = kStart.addSecs(5);
        // The second call comes while the first one's round is running and must replace its tick,
        // not add another.
        timer->setupNextRound();
        timer->setupNextRound();
        QCOMPARE(activeTicks(*timer), 1);
        QVERIFY(timer->isRunning());
        QCOMPARE(timer->currentSide(), QStringLiteral("Esquerdo"));   // flipped twice
        QCOMPARE(timer->endTime(), std::optional<QDateTime>(m_now.addMSecs(kRound)));
        // The one tick still counts.
        m_now = m_now.addSecs(1);
        QVERIFY(tickedTo(*timer, kRound - 1000));
    }
};

// No widgets are needed, but the QTimers and the spies' waits do need the event loop of the core
// application.
QTEST_GUILESS_MAIN(HeadsetTimerTest)
#include "test_headset_timer.moc"
