#pragma once

#include <QCoreApplication>
#include <QPointer>

// The one event filter of a kind that a behaviour puts on the application:
// made and installed by the first `install`, later calls do nothing; `find`
// gives it (null before `install`, or once the application is gone).
//
//     void FormEnter::install() { AppFilter::install<EnterFilter>(); }
//     if (Opener *o = AppFilter::find<Opener>()) ...
namespace AppFilter {

template <class Filter>
QPointer<Filter> &slot()
{
    static QPointer<Filter> filter;
    return filter;
}

template <class Filter>
Filter *find()
{
    return slot<Filter>();
}

template <class Filter>
Filter *install()
{
    QPointer<Filter> &filter = slot<Filter>();
    auto *app = QCoreApplication::instance();
    if (app && !filter) {
        filter = new Filter(app);
        app->installEventFilter(filter);
    }
    return filter;
}

} // namespace AppFilter
