#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// Follows the window a widget lies in and reports its resizes, for widgets
// whose arrangement depends on the window's width rather than their own.
// The watcher starts when the widget is first shown (or follow() is
// called), notices when it is shown again or moved into another window and
// then watches that one; a widget that is its own window reports its own
// resizes.
//
//     auto *watcher = new WindowWatcher(this);
//     connect(watcher, &WindowWatcher::windowChanged, this, &MyWidget::rearrange);
//     connect(watcher, &WindowWatcher::windowResized, this, &MyWidget::rearrange);
class WindowWatcher : public QObject {
    Q_OBJECT
public:
    // A child of `widget`; it goes with it.
    explicit WindowWatcher(QWidget *widget);

    // The window watched now (nullptr until the widget was first shown or
    // follow() was called).
    QWidget *watchedWindow() const { return m_window; }
    // Looks at the widget's window now; emits windowChanged() when it is
    // another one than before.
    void follow();

Q_SIGNALS:
    // The widget now lies in another window (also the first time).
    void windowChanged();
    // The watched window (or the widget, when it is its own window) was resized.
    void windowResized();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    QPointer<QWidget> m_window;
};
