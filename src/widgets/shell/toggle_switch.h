#pragma once

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

// An on/off switch in the Material look: a rounded track (52 × 32) with a
// round thumb that slides to the end when on. On, the track takes the
// active colour and the thumb is white; off, the track is light with a grey
// outline and a smaller grey thumb. It is a checkable button: a click or
// Space toggles it and emits toggled().
//
//     auto *darkMode = new ToggleSwitch(Theme::brandRed);
//     connect(darkMode, &ToggleSwitch::toggled, this, [](bool on) { ... });
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(const QColor &activeColor, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {52, 32}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    QColor m_active;
    QVariantAnimation *m_slide;
    qreal m_position = 0;   // 0 off, 1 on
};
