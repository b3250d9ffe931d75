#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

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
class HeadsetTimerProvider : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 roundMs = 3600 * 1000;
    static inline const QString leftSide = QStringLiteral("Esquerdo");
    static inline const QString rightSide = QStringLiteral("Direito");
    static inline const QString beepAsset = QStringLiteral("sounds/priority-beep.mp3");

    explicit HeadsetTimerProvider(QObject *parent = nullptr);
    ~HeadsetTimerProvider() override;

    bool isRunning() const { return m_isRunning; }
    const QString &currentSide() const { return m_currentSide; }
    qint64 remainingMs() const { return m_remainingMs; }
    const std::optional<QDateTime> &endTime() const { return m_endTime; }
    // "HH:mm:ss" of the remaining time, parts cut, never rounded.
    QString formattedRemainingTime() const;

    // Starts counting when stopped: the end time becomes now plus the
    // remaining time unless one is kept.
    void startTimer();
    // Stopped, "Esquerdo", 3600 s.
    void resetTimer();

Q_SIGNALS:
    void changed();
    // The side to move the headset to, when a round ends (`onShowAlertDialog`).
    void showAlertDialog(const QString &side);

private:
    void loadState();
    void saveState() const;
    void startTick();
    void tick();
    void handleTimerFinish();

    bool m_isRunning = false;
    QString m_currentSide = leftSide;
    qint64 m_remainingMs = roundMs;
    std::optional<QDateTime> m_endTime;
    QTimer *m_tick = nullptr;
};
