#pragma once

#include "providers/holder_registry.h"

#include <QMainWindow>

class Navigator;

// The application object and its one window: it registers the state holders,
// holds the navigator whose first screen is AuthWrapper (route "/"), knows
// the named routes, and re-scales the theme's texts when its width crosses
// 1400 logical pixels. The holders live as long as the window.
//
//     auto *profile = MyApp::instance()->provider<UserProfileProvider>();
class MyApp : public QMainWindow {
    Q_OBJECT
public:
    explicit MyApp(QWidget *parent = nullptr);
    ~MyApp() override;

    // The running application window (nullptr before it is built).
    static MyApp *instance();

    // The holder of type T, made at its first lookup.
    template<typename T>
    T *provider()
    {
        return m_holders.get<T>();
    }
    // The holder of type T of the running application; nullptr without one.
    template<typename T>
    static T *currentProvider()
    {
        MyApp *app = instance();
        return app ? app->provider<T>() : nullptr;
    }
    HolderRegistry &holders() { return m_holders; }
    Navigator *navigator() const { return m_navigator; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    HolderRegistry m_holders;
    Navigator *m_navigator;
};
