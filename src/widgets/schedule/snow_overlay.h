#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QPixmap>
#include <QRandomGenerator>
#include <QTimer>
#include <QWidget>

#include <vector>

// Falling snow over a card, beneath the card's content. One widget paints
// every flake from one timer; it covers its host, stays below the host's
// other children, follows the host's size and lets the mouse through.
//
//     if (theme.showSnow)
//         new SnowOverlay(card);   // owned by the card
//
// Each flake draws random whole numbers: a left offset from the host's left
// edge, a sway and a sway time, a fall time. It falls at even speed down to
// `bottom`, starting at a random height between `firstTopMin` and `bottom`
// the first time and at `restartTop` later, fades out along a circular ease-in
// over its fall, and sways back and forth (sine ease-in-out); a flake that has
// fallen draws new values and falls again. The animation runs only while the
// overlay is visible.
class SnowOverlay : public QWidget {
    Q_OBJECT
public:
    struct Settings {
        int flakeCount = 150;
        int flakeSize = 4;            // logical pixels
        QColor color = QColor(0xFFF44336);
        int leftMin = 90, leftMax = 230;
        int swayMin = 20, swayMax = 110;
        int swayTimeMinMs = 5000, swayTimeMaxMs = 20000;
        int fallTimeMinMs = 10000, fallTimeMaxMs = 60000;
        int firstTopMin = 200;
        int restartTop = 200;
        int bottom = 540;
        int frameIntervalMs = 33;
    };

    struct Flake {
        int left = 0;
        int sway = 0;
        int swayTimeMs = 1;
        int fallTimeMs = 1;
        int top = 0;          // height where this fall started
        qint64 startMs = 0;   // animation time when this fall started
    };

    explicit SnowOverlay(QWidget *host);
    SnowOverlay(QWidget *host, const Settings &settings, quint32 seed);

    const Settings &settings() const { return m_settings; }
    const std::vector<Flake> &flakes() const { return m_flakes; }
    qint64 elapsedMs() const { return m_nowMs; }
    bool isAnimating() const { return m_timer.isActive(); }

    // Where a flake is drawn now (its top-left corner, relative to the host)
    // and how opaque it is (1 … 0).
    QPointF position(const Flake &flake) const;
    qreal opacity(const Flake &flake) const;

    // Moves the animation on by `ms`; flakes whose fall ended start anew.
    // The timer calls it; tests drive it directly.
    void advance(qint64 ms);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void init(QWidget *host);
    int between(int low, int high);
    void restart(Flake &flake, int top);
    void tick();

    Settings m_settings;
    QRandomGenerator m_random;
    std::vector<Flake> m_flakes;
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_nowMs = 0;
    QPixmap m_glyph;
};
