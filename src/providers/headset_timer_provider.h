#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QTimer;

// The headset rotation timer of the whole window: a round of 3600 s counted
// down towards a stored end time, the side the headset is on ("Esquerdo" or
// "Direito"), a beep and a side-change announcement when a round ends. Its
// state survives a restart through the preference store ("timer_isRunning",
// "timer_currentSide", "timer_endTime", "timer_remainingSeconds"): made at
// its first lookup, it restores that state on the next turn of the event
// loop, so whoever looked it up hears a round that ended while the
// application was closed.
//
// The remaining time is always derived from the clock and the end time,
// never decremented, so late ticks or a suspended machine do not slow the
// countdown. The beep is sent to the sound player without waiting for it:
// the side-change announcement goes out even where no sound can be played.
class HeadsetTimerProvider : public QObject {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static constexpr qint64 roundMs = 3600 * 1000;
    static inline const QString leftSide = QStringLiteral("Esquerdo");
    static inline const QString rightSide = QStringLiteral("Direito");
    // The end-of-round beep, under the application's assets.
    static inline const QString beepAsset = QStringLiteral("sounds/priority-beep.wav");

    explicit HeadsetTimerProvider(QObject *parent = nullptr);
    // With a clock of its own (tests); without one the system's time is used
    // by start, tick and restore.
    explicit HeadsetTimerProvider(Clock clock, QObject *parent = nullptr);
    ~HeadsetTimerProvider() override;

    bool isRunning() const { return m_isRunning; }
    const QString &currentSide() const { return m_currentSide; }
    qint64 remainingMs() const { return m_remainingMs; }
    const std::optional<QDateTime> &endTime() const { return m_endTime; }
    // "HH:mm:ss" of the remaining time, parts cut, never rounded.
    QString formattedRemainingTime() const;

    // Starts counting when stopped: the end time becomes now plus the
    // remaining time unless one is kept (after a round ended, the next tick
    // then ends it again).
    void startTimer();
    // Pauses a running timer: the remaining time is kept, the end time
    // cleared. Nothing happens (nothing is saved) when it is not running.
    void stopTimer();
    // Stopped, "Esquerdo", 3600 s.
    void resetTimer();
    // The answer to the side prompt: the other side, a fresh round of
    // 3600 s, saved and notified, then started at once (a running tick is
    // replaced).
    void setupNextRound();

Q_SIGNALS:
    void changed();
    // The side to move the headset to, when a round ends (`onShowAlertDialog`).
    void showAlertDialog(const QString &side);

private:
    QDateTime now() const;
    void loadState();
    void saveState() const;
    void cancelTick();
    void startTick();
    void tick();
    void handleTimerFinish();

    bool m_isRunning = false;
    QString m_currentSide = leftSide;
    qint64 m_remainingMs = roundMs;
    std::optional<QDateTime> m_endTime;
    QTimer *m_tick = nullptr;
    Clock m_clock;
};
