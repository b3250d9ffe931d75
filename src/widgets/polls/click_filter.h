#pragma once

#include <QEvent>
#include <QObject>

#include <functional>
#include <utility>

// Runs an action when the watched widget is clicked (on the release),
// whatever the widget does with the click itself: a poll option's text
// chooses its radio button. A field that opens a picker is PickerOpener's.
//
//     text->installEventFilter(new ClickFilter(text, [radio] { radio->click(); }));
class ClickFilter : public QObject {
public:
    ClickFilter(QObject *parent, std::function<void()> onClick) : QObject(parent), m_onClick(std::move(onClick)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease)
            m_onClick();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onClick;
};
