#pragma once

// What the start-up benchmark measures with: the resident memory (whole, and
// by mapping), the longest stall of the event loop, and the application
// timing every event it delivers.

// A tree without pieces built in turns is measured as well (an older commit).
#if __has_include("widgets/common/build_turns.h")
#include "widgets/common/build_turns.h"
#define VARENA_BUILD_TURNS 1
#endif

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QHash>
#include <QMetaEnum>
#include <QNetworkReply>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace StartupMeasures {

// The resident memory of each kind of mapping (a library or font file by its
// name, the heap, anonymous memory), largest first.
inline std::vector<std::pair<QString, long>> residentByMapping()
{
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    std::vector<std::pair<QString, long>> sums;
    if (!smaps.open(QIODevice::ReadOnly))
        return sums;
    QHash<QString, long> byName;
    QString current;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        if (line.startsWith("Rss:")) {
            byName[current] += line.mid(4).trimmed().split(' ').value(0).toLong();
            continue;
        }
        // A mapping's first line: address range, permissions, offset, device, inode, name.
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields.at(0).contains('-') && !fields.at(0).endsWith(':')) {
            const QString name = fields.size() >= 6 ? QString::fromLocal8Bit(fields.at(5)) : QString();
            current = name.isEmpty() ? QStringLiteral("[anonymous]") : name.section(QLatin1Char('/'), -1);
        }
    }
    for (auto it = byName.cbegin(); it != byName.cend(); ++it)
        sums.emplace_back(it.key(), it.value());
    std::sort(sums.begin(), sums.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return sums;
}

inline long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The longest gap between the ticks of a 1 ms precise timer while it runs.
class StallMeter {
public:
    explicit StallMeter(const QElapsedTimer &clock) : m_clock(clock)
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (now - m_last > m_longest) {
                m_longest = now - m_last;
                m_longestFrom = m_last;
            }
            m_last = now;
        });
    }
    void start()
    {
        m_last = m_clock.nsecsElapsed();
        m_longest = 0;
        m_longestFrom = m_last;
        m_ticker.start();
    }
    // Where the longest gap lies, on the clock.
    qint64 longestFrom() const { return m_longestFrom; }
    qint64 longestTo() const { return m_longestFrom + m_longest; }
    // Stops, and gives the longest gap less the timer's own 1 ms, in ms.
    double stop()
    {
        m_ticker.stop();
        return std::max(0.0, double(m_longest) / 1e6 - 1.0);
    }

private:
    const QElapsedTimer &m_clock;
    QTimer m_ticker;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    qint64 m_longestFrom = 0;
};

// The application, timing each event the event loop delivers while it
// records: what a long turn was made of.
class TimedApplication : public QApplication {
public:
    struct Delivery {
        qint64 startNs = 0;
        qint64 endNs = 0;
        QString what;
    };

    using QApplication::QApplication;

    const QElapsedTimer *clock = nullptr;
    bool recording = false;
    std::vector<Delivery> deliveries;
    // When the event loop's dispatcher said awake() while recording: how
    // many passes a long gap held.
    std::vector<qint64> awakes;

    void watchPasses()
    {
        auto *dispatcher = QAbstractEventDispatcher::instance();
        QObject::connect(dispatcher, &QAbstractEventDispatcher::awake, dispatcher, [this] {
            if (recording && clock)
                awakes.push_back(clock->nsecsElapsed());
        });
    }

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Events of other threads (the network's) are delivered there, beside
        // the event loop timed here: passed on untouched, the records and the
        // depth belong to this thread alone.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (!recording || !clock || m_depth > 0) {
            ++m_depth;
            const bool done = QApplication::notify(receiver, event);
            --m_depth;
            return done;
        }
        // Named before the delivery: the receiver may be gone after it.
        const QEvent::Type type = event->type();
        const char *className = receiver->metaObject()->className();
        QString name = receiver->objectName();
        if (auto *reply = qobject_cast<QNetworkReply *>(receiver))
            name = reply->url().path();
#ifdef VARENA_BUILD_TURNS
        const quint64 stepsBefore = BuildTurns::ranCount();
#endif
        const qint64 start = clock->nsecsElapsed();
        ++m_depth;
        const bool done = QApplication::notify(receiver, event);
        --m_depth;
        const qint64 end = clock->nsecsElapsed();
        if (end - start < 200'000) {
            // Below 0.2 ms: counted, not named (a turn made of many of them
            // says so).
            deliveries.push_back({start, end, QString()});
            return done;
        }
        static const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
        const char *typeName = types.valueToKey(type);
        QString what = QString::fromLatin1(typeName ? typeName : "event") + QLatin1Char(' ')
                       + QString::fromLatin1(className) + (name.isEmpty() ? QString() : QLatin1Char(' ') + name);
#ifdef VARENA_BUILD_TURNS
        if (const quint64 ran = BuildTurns::ranCount() - stepsBefore; ran > 0 && BuildTurns::lastRan()) {
            what += ran == 1 ? QStringLiteral(" [piece: ") : QStringLiteral(" [%1 pieces, the last: ").arg(ran);
            what += QString::fromUtf8(BuildTurns::lastRan()) + QLatin1Char(']');
        }
#endif
        deliveries.push_back({start, end, what});
        return done;
    }

private:
    int m_depth = 0;
};

// The deliveries inside [from, to], longest first.
inline std::vector<TimedApplication::Delivery> deliveriesIn(const std::vector<TimedApplication::Delivery> &all, qint64 from,
                                                     qint64 to)
{
    std::vector<TimedApplication::Delivery> inside;
    for (const TimedApplication::Delivery &d : all) {
        if (d.endNs > from && d.startNs < to)
            inside.push_back(d);
    }
    std::sort(inside.begin(), inside.end(), [](const auto &a, const auto &b) {
        return a.endNs - a.startNs > b.endNs - b.startNs;
    });
    return inside;
}

} // namespace StartupMeasures
