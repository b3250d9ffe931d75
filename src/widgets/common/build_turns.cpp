#include "widgets/common/build_turns.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace {

// What profiles read; kept apart from the queue so that reading them never
// makes one.
const char *lastRanName = nullptr;
quint64 piecesRan = 0;

bool inside(const QWidget *widget, const QWidget *owner)
{
    return widget && (widget == owner || owner->isAncestorOf(widget));
}

} // namespace

BuildTurns::BuildTurns() : m_turn(new QTimer(this))
{
    // A zero timer runs once per pass of the event loop, after what is
    // already waiting (input, paints, replies).
    m_turn->setSingleShot(true);
    m_turn->setInterval(0);
    connect(m_turn, &QTimer::timeout, this, &BuildTurns::runNext);
}

BuildTurns *BuildTurns::instance()
{
    // One per application, gone with it.
    static QPointer<BuildTurns> turns;
    if (!turns) {
        turns = new BuildTurns;
        turns->setParent(QCoreApplication::instance());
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

void BuildTurns::dropGone()
{
    m_steps.erase(std::remove_if(m_steps.begin(), m_steps.end(), [](const Step &step) { return !step.owner; }),
                  m_steps.end());
}

void BuildTurns::runNext()
{
    QElapsedTimer spent;
    spent.start();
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
        Step step = std::move(*next);
        m_steps.erase(next);
        run(std::move(step));
        dropGone();
        if (spent.elapsed() >= m_budgetMs)
            break;
    }
    if (!m_steps.empty() && !m_turn->isActive())
        m_turn->start();
}

void BuildTurns::setTurnBudget(int ms) { instance()->m_budgetMs = std::max(0, ms); }

void BuildTurns::run(Step step)
{
    QPointer<QWidget> owner = step.owner;
    step.run();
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
