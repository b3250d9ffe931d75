#pragma once

#include "providers/holder_registry.h"

#include <QMainWindow>

class Navigator;

// The application object and its one window, the composition root: it
// registers the state holders, holds the navigator whose first screen is
// AuthWrapper (route "/"), builds the screens of the named routes with the
// holders they need (Routes::build), and re-scales the theme's texts when its width crosses
// 1400 logical pixels. The holders live as long as the window.
//
//     auto *profile = window.provider<UserProfileProvider>();   // tests
class MyApp : public QMainWindow {
    Q_OBJECT
public:
    explicit MyApp(QWidget *parent = nullptr);
    ~MyApp() override;

    // The running application window (nullptr before it is built), for
    // start-up and tests. Screens never ask for it: the composition root
    // hands them the holders they need.
    static MyApp *instance();

    // The holder of type T, made at its first lookup.
    template<typename T>
    T *provider()
    {
        return m_holders.get<T>();
    }
    HolderRegistry &holders() { return m_holders; }
    Navigator *navigator() const { return m_navigator; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    HolderRegistry m_holders;
    Navigator *m_navigator;
};
