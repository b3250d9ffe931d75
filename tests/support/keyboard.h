#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// The keyboard as a person uses it: keys and text go to wherever the
// keyboard is (the focused widget of the active window), not to a widget the
// test names; with no window holding it they go nowhere.
//
//     Keyboard::type(QStringLiteral("ana@varena.com.br"));
//     Keyboard::press(Qt::Key_Tab);
//     QVERIFY(Keyboard::becomesActive(dialog));
namespace Keyboard {

inline bool held() { return QGuiApplication::focusWindow() || QApplication::focusWidget(); }

inline void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    if (held())
        QTest::keyClick(static_cast<QWidget *>(nullptr), key, modifiers);
}

inline void type(const QString &text)
{
    if (held())
        QTest::keyClicks(static_cast<QWidget *>(nullptr), text);
}

// Whether `window` becomes the active window. QTest::qWaitForWindowActive
// takes a dialog for active as soon as the window it belongs to is.
inline bool becomesActive(QWidget *window)
{
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

} // namespace Keyboard
