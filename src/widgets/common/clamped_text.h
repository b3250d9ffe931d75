#pragma once

#include <QWidget>

// Wrapped text cut after a number of lines, the last one ending in "…"
// when there is more. Without a limit (0) it shows all of it. Lines break
// between words, and inside a word only when it is longer than the line;
// wrapped, it asks for its longest word as its minimum width (as the
// theme's labels do). Emits clicked() on a left click.
//
//     auto *body = new ClampedText(notification.body, 2);
//     connect(body, &ClampedText::clicked, ...);
class ClampedText : public QWidget {
    Q_OBJECT
public:
    explicit ClampedText(const QString &text, int maxLines = 0, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    int maxLines() const { return m_maxLines; }
    void setMaxLines(int lines);
    void setColor(const QColor &color);
    // The lines shown at a width, the last one elided when cut.
    QStringList linesAt(int width) const;
    // True when the text does not fit in the lines allowed at this width.
    bool isClampedAt(int width) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct Layout {
        QStringList lines;
        bool clamped = false;
    };
    Layout layoutAt(int width) const;

    QString m_text;
    int m_maxLines;
    QColor m_color;
    bool m_pressed = false;
};
