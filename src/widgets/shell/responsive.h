#pragma once

#include "utils/breakpoints.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class WindowWatcher;

// Shows one of two arrangements of a screen by the width of the window it
// lies in: the wide one from 1100 logical pixels on, the narrow one below.
// Each arrangement is built by its builder when it is needed; crossing the
// threshold discards the shown arrangement and builds the other anew (its
// state goes with it).
//
//     auto *r = new Responsive([] { return new NarrowForm; }, [] { return new WideForm; }, this);
//     layout->addWidget(r);
class Responsive : public QWidget {
    Q_OBJECT
public:
    using Builder = std::function<QWidget *()>;

    Responsive(Builder narrow, Builder wide, QWidget *parent = nullptr);

    // True when the window of `widget` is narrower than 850 logical pixels.
    static bool isMobile(const QWidget *widget);
    // True when the window of `widget` is at least 1100 logical pixels wide.
    static bool isWide(const QWidget *widget);

    // The arrangement on screen. Arrangements are built when the widget is
    // first shown (or first asked for), for the window it then lies in.
    QWidget *current();
    bool showsWide() const { return m_showsWide; }

Q_SIGNALS:
    void arrangementChanged(bool wide);

private:
    void rearrange();

    Builder m_narrow;
    Builder m_wide;
    QPointer<QWidget> m_current;
    WindowWatcher *m_watcher;
    bool m_showsWide = false;
};
