#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

// A burst of confetti over a widget: for `durationMs` particles fly out in
// every direction from the top centre of `host`, in the caller's colours,
// then fall and fade. The overlay lets every click through and follows the
// host's size; it paints nothing between bursts.
//
//     m_confetti = new Confetti(card, {QColor(0xFF3B3B3B), Qt::blue, ...});
//     m_confetti->play();
class Confetti : public QWidget {
    Q_OBJECT
public:
    Confetti(QWidget *host, QList<QColor> colors, int durationMs = 1000);

    // Starts a burst (a running one starts over).
    void play();
    bool isPlaying() const { return m_timer.isActive(); }
    // How many bursts were started.
    int playCount() const { return m_plays; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Particle {
        QPointF position;
        QPointF velocity;   // px per second
        qreal angle;
        qreal spin;
        QColor color;
        QSizeF size;
    };

    void step();
    void emitParticles(int count);

    QPointer<QWidget> m_host;
    QList<QColor> m_colors;
    int m_durationMs;
    QList<Particle> m_particles;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastMs = 0;
    int m_plays = 0;
};
