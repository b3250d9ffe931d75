#pragma once

#include <QColor>
#include <QFrame>

class QVBoxLayout;

// The white card of the sign-in forms: 400 logical pixels wide (narrower
// only when the window leaves less room), white at 95 % opacity by default,
// rounded corners and a soft shadow. The card paints its shadow itself,
// around the card and never beneath it, inside a margin of its own widget;
// content goes into contentLayout().
class FormCard : public QFrame {
    Q_OBJECT
public:
    explicit FormCard(QWidget *parent = nullptr, int radius = 16, bool shadow = true,
                      QColor background = QColor(255, 255, 255, 242));
    QVBoxLayout *contentLayout() const { return m_layout; }
    // The card itself, without the room of its shadow.
    QRect cardRect() const;
    QSize sizeHint() const override;
    // Centred in a wider column, the card would be asked for its height at
    // the column's width rather than its own, and so squeezed once a message
    // wraps: it claims the height of its content at its own width as its
    // minimum instead.
    bool hasHeightForWidth() const override { return false; }
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVBoxLayout *m_layout;
    int m_radius;
    int m_shadow;
    QColor m_background;
};
