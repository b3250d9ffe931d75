#pragma once

#include <QWidget>

// A small red circle with a count in white at the top-right corner of an
// icon button (or any widget), 4 px in from it, clear of the focus ring.
// Hidden while the count is 0 or less; two or more digits stretch the
// circle into a pill. It lets every mouse event through to the widget
// underneath.
//
//     auto *bell = new QToolButton;
//     bell->setIcon(...);
//     auto *badge = CountBadge::attach(bell);
//     badge->setCount(3);                       // shows "3"
//     badge->setCount(0);                       // hidden
//     badge->setLabelOpacity(0.4);              // the number fades, the circle stays
//
// The badge is a child of the decorated widget and follows its resizes.
class CountBadge : public QWidget {
    Q_OBJECT
public:
    static CountBadge *attach(QWidget *target);

    void setCount(int count);
    int count() const { return m_count; }
    QString text() const;   // what the badge reads ("" at 0)
    // The opacity of the number, 0 to 1 (1 at first); the circle keeps its
    // colour. A pulsing badge sets it from its animation.
    void setLabelOpacity(qreal opacity);
    qreal labelOpacity() const { return m_labelOpacity; }

    QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    explicit CountBadge(QWidget *target);
    void place();

    int m_count = 0;
    qreal m_labelOpacity = 1.0;
};
