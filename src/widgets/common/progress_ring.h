#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

class QVariantAnimation;

// A small spinning ring: the busy sign inside buttons and in place of content
// that is loading. Given a progress, it stops spinning and fills that part
// of the circle clockwise from the top.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(const QColor &color, int diameter = 20, qreal stroke = 2.5, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

    // From 0 to 1, or no value to spin again.
    void setProgress(std::optional<qreal> fraction);
    std::optional<qreal> progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    int m_diameter;
    qreal m_stroke;
    qreal m_angle = 0;
    std::optional<qreal> m_progress;
    QVariantAnimation *m_spin;
};
