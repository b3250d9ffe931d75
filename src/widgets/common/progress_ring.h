#pragma once

#include <QColor>
#include <QWidget>

class QVariantAnimation;

// A small spinning ring: the busy sign inside buttons and in place of content
// that is loading.
class ProgressRing : public QWidget {
    Q_OBJECT
public:
    explicit ProgressRing(const QColor &color, int diameter = 20, qreal stroke = 2.5, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QColor m_color;
    int m_diameter;
    qreal m_stroke;
    qreal m_angle = 0;
    QVariantAnimation *m_spin;
};
