#pragma once

#include <QColor>
#include <QWidget>

// A diagonal gradient that fills the widget, light grey by default
// (0xF5F5F5 top left to 0xEAEAEA bottom right): the backdrop of the sign-in
// screens and the splash.
class GradientBackground : public QWidget {
    Q_OBJECT
public:
    explicit GradientBackground(QWidget *parent = nullptr, QColor from = QColor(0xF5, 0xF5, 0xF5),
                                QColor to = QColor(0xEA, 0xEA, 0xEA));

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_from;
    QColor m_to;
};
