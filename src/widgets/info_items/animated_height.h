#pragma once

#include <QWidget>

class QVariantAnimation;

// Holds one content widget and animates its own height whenever the
// content's height changes (a text unfolding, a line added), anchored at the
// top: the content keeps its full height and what is not yet uncovered is
// cut off below.
//
//     auto *block = new AnimatedHeight(titleAndText, 300);   // 300 ms, ease in and out
//     row->addWidget(block, 1);
//
// While hidden, or before it was first shown, the height changes at once.
class AnimatedHeight : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedHeight(QWidget *content, int durationMs = 300, QWidget *parent = nullptr);

    QWidget *content() const { return m_content; }
    bool isAnimating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int contentHeight(int width) const;
    void follow();
    void placeContent();

    QWidget *m_content;
    QVariantAnimation *m_animation;
    int m_shown = -1;   // the height last reached, -1 before the first layout
    bool m_running = false;
};
