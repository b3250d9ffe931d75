#pragma once

#include <QColor>
#include <QDialog>
#include <QPixmap>

// A frameless modal dialog that covers the application window under
// `context` (also when `context` sits in another dialog) and paints that
// window, seen through a barrier colour, as its background. It needs no
// translucent window, which not every platform offers. The picture viewers
// build on it.
class BackdropDialog : public QDialog {
    Q_OBJECT
public:
    explicit BackdropDialog(QWidget *context, const QColor &barrier);

    QColor barrier() const { return m_barrier; }

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_barrier;
    QPixmap m_backdrop;
};
