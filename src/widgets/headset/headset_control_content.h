#pragma once

#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class HeadsetTimerProvider;
class QLabel;
class QPushButton;

// The round of the headset timer as a ring of 280 × 280: the share of the
// hour still left (whole seconds / 3600), brand red while running and grey
// otherwise, on a pale brand-red track; inside it the bell (tinted dark
// while running, grey otherwise), the side in bold and the remaining time
// in a monospace face.
class HeadsetTimerRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int side = 280;
    static constexpr int stroke = 12;

    explicit HeadsetTimerRing(QWidget *parent = nullptr);

    void showRound(qint64 remainingMs, bool running, const QString &sideName, const QString &time);
    // The filled share of the ring, 0 to 1.
    qreal fraction() const { return m_fraction; }
    QColor ringColor() const;
    QLabel *sideLabel() const { return m_side; }
    QLabel *timeLabel() const { return m_time; }

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap bell(const QColor &tint) const;

    qreal m_fraction = 1.0;
    bool m_running = false;
    QLabel *m_bell;
    QLabel *m_side;
    QLabel *m_time;
};

// The headset timer's panel, shown on its screen and in the floating
// control: the ring above "Iniciar" (green, while stopped) or "Pausar"
// (orange, while running) and "Resetar" (red). It follows the timer's
// changes; both views may show it at once.
class HeadsetControlContent : public QWidget {
    Q_OBJECT
public:
    static constexpr int maximumWidth = 500;

    explicit HeadsetControlContent(HeadsetTimerProvider *timer, QWidget *parent = nullptr);

    HeadsetTimerRing *ring() const { return m_ring; }
    // "Iniciar" or "Pausar", by the timer's state.
    QPushButton *startPauseButton() const { return m_startPause; }
    QPushButton *resetButton() const { return m_reset; }

private:
    void redraw();

    QPointer<HeadsetTimerProvider> m_timer;
    HeadsetTimerRing *m_ring;
    QPushButton *m_startPause;
    QPushButton *m_reset;
    int m_buttonState = -1;   // what the first button shows: 1 "Pausar", 0 "Iniciar"
};
