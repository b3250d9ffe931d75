#pragma once

#include <QObject>
#include <QTimer>
#include <QVariant>

#include <chrono>

// Lets a value through once its input has been quiet for a set time: every
// push restarts the wait, and only the last value pushed is emitted.
//
//     auto *search = new Debouncer(std::chrono::milliseconds(500), this);
//     connect(field, &QLineEdit::textChanged, search, [search](const QString &t) { search->push(t); });
//     connect(search, &Debouncer::settled, this, [this](const QVariant &text) { reload(text.toString()); });
//
// A value still waiting is dropped when the debouncer is destroyed (with its
// parent screen), so nothing reaches a closed screen.
class Debouncer : public QObject {
    Q_OBJECT
public:
    explicit Debouncer(std::chrono::milliseconds quiet, QObject *parent = nullptr);

    void push(const QVariant &value);
    bool isPending() const { return m_timer.isActive(); }

Q_SIGNALS:
    void settled(const QVariant &value);

private:
    QTimer m_timer;
    QVariant m_value;
};
