/*
 * Counts a headset round down to an absolute end time and keeps enough in the preference store to
 * resume it. startTimer() fixes the end time and starts a one-second tick; tick() recomputes the
 * remaining time and, at the end, hands over to handleTimerFinish(), which beeps and asks for the
 * side change. setupNextRound() answers that request. loadState() feeds a stored round into the
 * same start and finish paths.
 */
#include "providers/headset_timer_provider.h"

#include "platform/platform_services.h"
#include "platform/preference_store.h"
#include "platform/sound_player.h"

#include <QTimer>

namespace {

const QString kRunningKey = QStringLiteral("timer_isRunning");
const QString kSideKey = QStringLiteral("timer_currentSide");
const QString kEndKey = QStringLiteral("timer_endTime");
const QString kRemainingKey = QStringLiteral("timer_remainingSeconds");

} // namespace

HeadsetTimerProvider::HeadsetTimerProvider(QObject *parent) : HeadsetTimerProvider(Clock{}, parent) {}

HeadsetTimerProvider::HeadsetTimerProvider(Clock clock, QObject *parent) : QObject(parent), m_clock(std::move(clock))
{
    // With `this` as context, the call is dropped if the provider is destroyed before the event
    // loop runs it.
    QTimer::singleShot(0, this, &HeadsetTimerProvider::loadState);
}

HeadsetTimerProvider::~HeadsetTimerProvider() = default;

QDateTime HeadsetTimerProvider::now() const { return m_clock ? m_clock() : QDateTime::currentDateTime(); }

QString HeadsetTimerProvider::formattedRemainingTime() const
{
    // 3725900 ms are cut to 3725 s: 1 hour, 62 - 60 = 2 minutes and 3725 - 3720 = 5 seconds, shown
    // as "01:02:05".
    const qint64 seconds = m_remainingMs / 1000;
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - hours * 60;
    const auto two = [](qint64 v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(hours) + QLatin1Char(':') + two(minutes) + QLatin1Char(':') + two(seconds - (seconds / 60) * 60);
}

void HeadsetTimerProvider::startTimer()
{
    if (m_isRunning)
        return;
    m_isRunning = true;
    // loadState() sets the end time before it calls this, and a restored round must keep it; after
    // a pause it is empty and is computed afresh.
    if (!m_endTime)
        m_endTime = now().addMSecs(m_remainingMs);
    saveState();
    startTick();
    Q_EMIT changed();
}

void HeadsetTimerProvider::stopTimer()
{
    if (!m_isRunning)
        return;
    cancelTick();
    m_isRunning = false;
    m_endTime.reset();
    saveState();
    Q_EMIT changed();
}

void HeadsetTimerProvider::setupNextRound()
{
    m_currentSide = m_currentSide == leftSide ? rightSide : leftSide;
    m_remainingMs = roundMs;
    // Both must be cleared before startTimer(), which returns at once while the flag is set and
    // would otherwise keep the old, passed end time.
    m_isRunning = false;
    m_endTime.reset();
    saveState();
    Q_EMIT changed();
    startTimer();
}

void HeadsetTimerProvider::resetTimer()
{
    cancelTick();
    m_isRunning = false;
    m_endTime.reset();
    m_remainingMs = roundMs;
    m_currentSide = leftSide;
    saveState();
    Q_EMIT changed();
}

// The tick may be the sender of the signal being handled: it is stopped at
// once and deleted from the event loop.
void HeadsetTimerProvider::cancelTick()
{
    if (!m_tick)
        return;
    m_tick->stop();
    m_tick->deleteLater();
    m_tick = nullptr;
}

void HeadsetTimerProvider::startTick()
{
    cancelTick();
    m_tick = new QTimer(this);
    m_tick->setInterval(1000);
    connect(m_tick, &QTimer::timeout, this, &HeadsetTimerProvider::tick);
    m_tick->start();
}

void HeadsetTimerProvider::tick()
{
    // Always derived from the clock, so late ticks never slow the countdown.
    const QDateTime current = now();
    // With an end at 10:00:00.000, a tick at 09:59:58.400 leaves 1600 ms. A tick exactly at the
    // end already finishes the round.
    if (m_endTime && current < *m_endTime) {
        m_remainingMs = current.msecsTo(*m_endTime);
        Q_EMIT changed();
        return;
    }
    m_remainingMs = 0;
    Q_EMIT changed();
    handleTimerFinish();
}

void HeadsetTimerProvider::handleTimerFinish()
{
    // The tick and the flag are settled before the signal goes out, so a slot that calls
    // setupNextRound() directly gets a new tick that nothing below stops.
    cancelTick();
    m_isRunning = false;
    Platform::soundPlayer().play(beepAsset);
    // The end time stays and nothing is saved: the stored state still says
    // running until the side prompt is answered.
    Q_EMIT showAlertDialog(m_currentSide == leftSide ? rightSide : leftSide);
    Q_EMIT changed();
}

void HeadsetTimerProvider::saveState() const
{
    PreferenceStore &store = Platform::preferences();
    store.setBool(kRunningKey, m_isRunning);
    store.setString(kSideKey, m_currentSide);
    // Only one of the two times is stored. A running round keeps its absolute end, so time spent
    // closed counts; a stopped one keeps whole seconds, so 1600 ms is stored as 1.
    if (m_isRunning && m_endTime) {
        store.setInt(kEndKey, m_endTime->toMSecsSinceEpoch());
        store.remove(kRemainingKey);
    } else {
        store.setInt(kRemainingKey, m_remainingMs / 1000);
        store.remove(kEndKey);
    }
}

void HeadsetTimerProvider::loadState()
{
    const PreferenceStore &store = Platform::preferences();
    const bool running = store.getBool(kRunningKey).value_or(false);
    m_currentSide = store.getString(kSideKey).value_or(leftSide);
    if (running) {
        const std::optional<qint64> end = store.getInt(kEndKey);
        if (!end) {
            // A running state without an end time cannot be resumed; the reset also overwrites it
            // in the store.
            resetTimer();
        } else {
            const QDateTime endTime = QDateTime::fromMSecsSinceEpoch(*end);
            const QDateTime current = now();
            m_endTime = endTime;
            if (current < endTime) {
                // The time the application was closed has counted.
                m_remainingMs = current.msecsTo(endTime);
                // startTimer() does nothing while the flag is set, so it is cleared first to get
                // the tick going.
                m_isRunning = false;
                startTimer();
            } else {
                // The round ended while the application was closed. As finishing saves nothing,
                // each further start prompts again until a new state is saved.
                m_remainingMs = 0;
                m_isRunning = true;
                handleTimerFinish();
            }
        }
    } else {
        m_isRunning = false;
        m_remainingMs = store.getInt(kRemainingKey).value_or(3600) * 1000;
    }
    Q_EMIT changed();
}
