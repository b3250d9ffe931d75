#pragma once

#include <QWidget>

class QVariantAnimation;

// Shown while the stored sign-in is being tested: the logo (150 × 150),
// scaled and faded in together over 2 s with an ease-out curve, centred on a
// light grey diagonal gradient, with an empty gap of 16 below it. No text.
// It stays only as long as the test runs, not until the animation ends.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent = nullptr);
    // The animation's value, 0 at the start to 1 at the end.
    qreal progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_animation;
    qreal m_progress = 0;
};
