/*
 * Holds the latest pushed value and emits it when a single-shot timer, restarted by each push,
 * runs out.
 */
#include "platform/debouncer.h"

#include <utility>

Debouncer::Debouncer(std::chrono::milliseconds quiet, QObject *parent) : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(quiet);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Emptied before the signal, so a value pushed by a connected slot is kept for the next
        // round.
        const QVariant value = std::exchange(m_value, QVariant());
        Q_EMIT settled(value);
    });
}

void Debouncer::push(const QVariant &value)
{
    m_value = value;
    m_timer.start();
}
