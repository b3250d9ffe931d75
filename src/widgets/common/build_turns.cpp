#include "widgets/common/build_turns.h"

#include "widgets/behaviour/focus_return.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

// What profiles read; kept apart from the queue so that reading them never
// makes one.
const char *lastRanName = nullptr;
quint64 piecesRan = 0;
BuildTurns::Observer observer;

bool inside(const QWidget *widget, const QWidget *owner)
{
    return widget && (widget == owner || owner->isAncestorOf(widget));
}

// A list made a batch at a time (BuildTurns::each).
struct ListRun {
    std::function<void(int)> make;
    std::function<void()> done;
    int next = 0;
    int count = 0;
    int perPiece = 1;
};

void makeBatch(QPointer<QWidget> owner, const char *name, const std::shared_ptr<ListRun> &run)
{
    for (int made = 0; made < run->perPiece && run->next < run->count && owner; ++made)
        run->make(run->next++);
    if (!owner)
        return;
    if (run->next < run->count) {
        BuildTurns::queue(owner, name, [owner, name, run] { makeBatch(owner, name, run); });
    } else if (run->done) {
        // Once: a finish() may reach here after the batches ran.
        std::function<void()> done = std::move(run->done);
        run->done = nullptr;
        done();
    }
}

} // namespace

BuildTurns::BuildTurns() : m_turn(new QTimer(this))
{
    m_clock.start();
    // A zero timer fires on the next pass of the event loop; Qt may fire it
    // again within that pass, so runNext keeps to the pass's budget.
    m_turn->setSingleShot(true);
    m_turn->setInterval(0);
    connect(m_turn, &QTimer::timeout, this, &BuildTurns::runNext);
    if (auto *dispatcher = QAbstractEventDispatcher::instance(thread())) {
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &BuildTurns::passEnded);
        m_passesCounted = true;
    }
}

void BuildTurns::passEnded()
{
    m_spentNs = 0;
    m_passStartNs = m_clock.nsecsElapsed();
    if (m_waitingForPass) {
        m_waitingForPass = false;
        if (!m_steps.empty() && !m_turn->isActive())
            m_turn->start();
    }
}

BuildTurns *BuildTurns::instance()
{
    // One per application, gone with it.
    static QPointer<BuildTurns> turns;
    if (!turns) {
        turns = new BuildTurns;
        turns->setParent(QCoreApplication::instance());
        // A list drawn a few records per turn may bring the record that had
        // the keyboard with a later piece.
        FocusReturn::setStillDrawing([](const QWidget *within) { return pending(within); });
    }
    return turns;
}

BuildTurns *BuildTurns::notifier() { return instance(); }

void BuildTurns::queue(QWidget *owner, const char *name, std::function<void()> step, Order order)
{
    if (!owner || !step)
        return;
    BuildTurns *self = instance();
    const bool first = order == Order::First;
    // A first piece goes behind the other first ones only.
    auto place = first ? std::find_if(self->m_steps.begin(), self->m_steps.end(),
                                      [](const Step &queued) { return !queued.first; })
                       : self->m_steps.end();
    self->m_steps.insert(place, Step{owner, name, std::move(step), first});
    if (!self->m_turn->isActive())
        self->m_turn->start();
}

void BuildTurns::each(QWidget *owner, const char *name, int count, int perPiece, std::function<void(int)> make,
                      std::function<void()> done)
{
    if (!owner || !make)
        return;
    instance()->drop(owner, name);
    auto run = std::make_shared<ListRun>();
    run->make = std::move(make);
    run->done = std::move(done);
    run->count = std::max(0, count);
    run->perPiece = std::max(1, perPiece);
    makeBatch(owner, name, run);
}

void BuildTurns::drop(const QWidget *owner, const char *name)
{
    m_steps.erase(std::remove_if(m_steps.begin(), m_steps.end(),
                                 [owner, name](const Step &step) { return step.owner == owner && step.name == name; }),
                  m_steps.end());
}

void BuildTurns::dropGone()
{
    m_steps.erase(std::remove_if(m_steps.begin(), m_steps.end(), [](const Step &step) { return !step.owner; }),
                  m_steps.end());
}

void BuildTurns::runNext()
{
    const qint64 budgetNs = qint64(m_budgetMs) * 1'000'000;
    if (!m_passesCounted) {
        // Without passes to count, each call is a turn of its own.
        m_spentNs = 0;
    } else {
        // This pass has had its pieces, or its other work (replies, paints)
        // has taken a budget's worth already: the next pass. A pass skipped
        // for its other work is followed by one that runs a piece whatever
        // came before it.
        const bool had = m_spentNs > 0 && m_spentNs >= budgetNs;
        const bool busy = !m_skippedBusy && m_clock.nsecsElapsed() - m_passStartNs >= budgetNs;
        if (had || busy) {
            m_skippedBusy = busy && !had;
            m_waitingForPass = true;
            return;
        }
    }
    m_skippedBusy = false;
    dropGone();
    while (!m_steps.empty()) {
        // The first pieces, then what is on screen.
        auto next = m_steps.begin();
        if (!next->first) {
            next = std::find_if(m_steps.begin(), m_steps.end(),
                                [](const Step &step) { return step.owner->isVisible(); });
            if (next == m_steps.end())
                next = m_steps.begin();
        }
        // A piece that took longer than what is left of the budget the last
        // time it ran waits for the next pass, unless it would be this pass's
        // first.
        const char *name = next->name;
        if (m_spentNs > 0 && m_spentNs + m_lastNs.value(name) > budgetNs)
            break;
        Step step = std::move(*next);
        m_steps.erase(next);
        const qint64 start = m_clock.nsecsElapsed();
        run(std::move(step));
        dropGone();
        const qint64 now = m_clock.nsecsElapsed();
        m_lastNs.insert(name, now - start);
        m_spentNs += std::max<qint64>(1, now - start);
        // The pieces' budget, and a frame for the whole pass.
        if (m_spentNs >= budgetNs || (m_passesCounted && now - m_passStartNs >= 2 * budgetNs))
            break;
    }
    if (!m_steps.empty() && !m_turn->isActive()) {
        if (m_passesCounted)
            m_waitingForPass = true;
        else
            m_turn->start();
    }
}

void BuildTurns::setTurnBudget(int ms) { instance()->m_budgetMs = std::max(0, ms); }

void BuildTurns::run(Step step)
{
    QPointer<QWidget> owner = step.owner;
    if (observer) {
        QElapsedTimer took;
        took.start();
        step.run();
        observer(step.name, took.nsecsElapsed());
    } else {
        step.run();
    }
    lastRanName = step.name;
    ++piecesRan;
    if (owner)
        Q_EMIT ran(owner);
}

void BuildTurns::finish(const QWidget *owner)
{
    if (!owner)
        return;
    BuildTurns *self = instance();
    for (;;) {
        self->dropGone();
        auto next = std::find_if(self->m_steps.begin(), self->m_steps.end(),
                                 [owner](const Step &step) { return inside(step.owner, owner); });
        if (next == self->m_steps.end())
            return;
        Step step = std::move(*next);
        self->m_steps.erase(next);
        self->run(std::move(step));
    }
}

bool BuildTurns::pending(const QWidget *owner)
{
    if (!owner)
        return false;
    BuildTurns *self = instance();
    return std::any_of(self->m_steps.begin(), self->m_steps.end(),
                       [owner](const Step &step) { return inside(step.owner, owner); });
}

const char *BuildTurns::lastRan() { return lastRanName; }

quint64 BuildTurns::ranCount() { return piecesRan; }

void BuildTurns::setObserver(Observer watcher) { observer = std::move(watcher); }
