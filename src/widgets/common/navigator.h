#pragma once

#include "widgets/behaviour/focus_return.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QStackedWidget>
#include <QVariant>

#include <functional>

// The stack of full screens inside the main window. The top screen is the
// one shown; screens below it stay alive with their state.
//
//     Navigator::of(this)->push(new SomeScreen);                 // on top
//     const QVariant r = co_await Navigator::of(this)->pushForResult(screen);
//     Navigator::of(this)->pop(result);                          // back
//     Navigator::of(this)->remove(this);                         // a screen closes itself
//     Navigator::of(this)->replace(new DashboardScreen(id));     // swap the top
//     Navigator::of(this)->pushNamed("/register");               // by route name
//     Navigator::of(this)->replaceNamed("/dashboard", userId);   // a route that takes a value
//
// A screen that leaves the stack is hidden at once and deleted on the next
// turn of the event loop, so the code that asked for the change may finish.
// The top screen closing (pop, remove) gives the keyboard back to what had
// it when that screen opened (the tile, the button, the button whose menu
// held the entry), or, when that is gone, to what FocusReturn finds for it
// (the same record's control in a list drawn anew), else to the first
// control of the screen below.
// Coroutines of a screen check `Navigator::isMounted(self)` after each await:
// it is false once the screen (or any screen it lies in) has left the stack.
class Navigator : public QStackedWidget {
    Q_OBJECT
public:
    // Builds the screen of a route name and the value it takes (invalid
    // when none is given), or gives nullptr when no route matches; the
    // caller takes ownership of what it gives. The application's routes let
    // widgets open screens without knowing their classes.
    using RouteFactory = std::function<QWidget *(const QString &name, const QVariant &argument)>;
    using NameOnlyRouteFactory = std::function<QWidget *(const QString &name)>;

    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // The navigator that holds `widget` (walking up its parents), or nullptr.
    static Navigator *of(const QWidget *widget);
    // False once `widget` or a screen containing it was removed from its
    // navigator, or when it no longer exists.
    static bool isMounted(const QWidget *widget);
    template<typename T>
    static bool isMounted(const QPointer<T> &widget)
    {
        return !widget.isNull() && isMounted(static_cast<const QWidget *>(widget.data()));
    }

    // Marks a widget as gone for isMounted(), for containers other than the
    // navigator that swap their content (the first screen's switch).
    static void markRemoved(QWidget *widget);

    void setRouteFactory(RouteFactory factory) { m_factory = std::move(factory); }
    void setRouteFactory(NameOnlyRouteFactory factory);

    void push(QWidget *screen);
    // Pushes and completes when that screen leaves the stack, with the value
    // given to pop() (an invalid QVariant when it was replaced or removed).
    QCoro::Task<QVariant> pushForResult(QWidget *screen);
    // Removes the top screen; does nothing when it is the only one.
    void pop(const QVariant &result = {});
    // Removes the top screen and puts `screen` in its place.
    void replace(QWidget *screen);
    // Removes `screen` wherever it lies in the stack (a screen closing
    // itself); false when it is not on the stack or is the only screen.
    bool remove(QWidget *screen, const QVariant &result = {});
    // Removes every screen and shows `screen` alone.
    void resetTo(QWidget *screen);

    // The named forms; false (and nothing changes) when no route matches.
    bool pushNamed(const QString &name, const QVariant &argument = {});
    bool replaceNamed(const QString &name, const QVariant &argument = {});
    // pushForResult() by route; completes at once with an invalid value when
    // no route matches.
    QCoro::Task<QVariant> pushNamedForResult(const QString &name, const QVariant &argument = {});
    // The screen of a route, for a caller that shows it elsewhere (in a
    // dialog); nullptr when no route matches.
    QWidget *buildNamed(const QString &name, const QVariant &argument = {}) const;

    QWidget *top() const;
    int depth() const { return int(m_entries.size()); }
    QList<QWidget *> screens() const;

Q_SIGNALS:
    void topChanged(QWidget *screen);

private:
    class Entry;
    Entry *add(QWidget *screen);
    void removeEntry(Entry *entry, const QVariant &result);
    void closeTop(const QVariant &result);
    void giveBack(const FocusReturn::Place &opener, QWidget *screen);

    RouteFactory m_factory;
    QList<Entry *> m_entries;
};
