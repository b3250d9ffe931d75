#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>

class QTimer;

// A large widget tree built in pieces, one piece per turn of the event loop,
// so that no turn holds the window for longer than one piece (a frame).
//
//     BuildTurns::queue(this, "HR page: polls strip", [this] { buildPolls(); });
//
// One queue for the whole thread: the pieces of every page wait in it, and
// each pass of the event loop runs them one after another until they have
// spent its budget (a third of a frame unless set, the pass also paints and
// reads replies), so that pages built side by side do not add their pieces
// up in the same pass. A piece that took longer than what is left, the last
// time it ran, waits for the next pass unless it would be the pass's first;
// a pass whose other work already took the budget runs none, and the next
// one at least one. Pieces queued as Order::First run before all others
// (what starts loads); then a piece of a widget on screen runs before the
// pieces of hidden ones; otherwise they run in the order they were queued.
// A piece whose owner has gone is dropped. finish() runs an owner's pieces at
// once, for whoever needs the whole tree now (an accessor, a test, a page
// shown before its turn).
class BuildTurns : public QObject {
    Q_OBJECT
public:
    enum class Order { Queued, First };

    // Queues `step` for `owner`. `name` names the piece in profiles; it must
    // outlive the step (a literal).
    static void queue(QWidget *owner, const char *name, std::function<void()> step, Order order = Order::Queued);
    // The items of a list, `perPiece` at a time: `make(0)` … now, up to
    // `perPiece` of them, the rest as pieces of `owner` on the turns after
    // (dropped with it). A list made again for the same owner and name
    // replaces the one under way: the old one's items not yet made, and its
    // `done`, are dropped. `done` runs once the last item is made.
    //
    //     auto *rows = new QWidget;
    //     BuildTurns::each(rows, "duty card: rows", models.size(), 4, [=](int i) { addRow(models.at(i)); });
    static void each(QWidget *owner, const char *name, int count, int perPiece, std::function<void(int index)> make,
                     std::function<void()> done = {});
    // Runs now, in order, every queued piece of `owner` and of the widgets
    // inside it, also those the pieces queue meanwhile.
    static void finish(const QWidget *owner);
    // Whether a piece of `owner` or of a widget inside it is still queued.
    static bool pending(const QWidget *owner);

    // How long a pass runs pieces before it leaves the rest to the next
    // pass; 0: one piece a pass.
    static constexpr int defaultBudgetMs = 5;
    static void setTurnBudget(int ms);

    // For profiles: the name of the last piece run and how many have run.
    static const char *lastRan();
    static quint64 ranCount();
    // For profiles: called after every piece with its name and how long it
    // ran (ns); empty: none.
    using Observer = std::function<void(const char *name, qint64 ns)>;
    static void setObserver(Observer observer);

    // Says when a piece has run (what is left: pending()).
    static BuildTurns *notifier();

Q_SIGNALS:
    void ran(QWidget *owner);

private:
    struct Step {
        QPointer<QWidget> owner;
        const char *name = "";
        std::function<void()> run;
        bool first = false;
    };

    BuildTurns();
    static BuildTurns *instance();
    void runNext();
    void run(Step step);
    // Steps are taken out of the queue before they run: a step may queue
    // others, and may finish() its owner.
    void dropGone();

    // A pass of the event loop has ended (its dispatcher's awake()).
    void passEnded();
    // Drops the queued pieces of exactly `owner` named `name`.
    void drop(const QWidget *owner, const char *name);

    std::deque<Step> m_steps;
    QTimer *m_turn;
    int m_budgetMs = defaultBudgetMs;
    // The passes of the event loop, ended by its dispatcher's awake(): a
    // zero timer restarted may fire again within the same pass, and a pass
    // also delivers replies, paints and input, so the budget is the pass's,
    // not one call's: the pieces' time in it and when it began.
    QElapsedTimer m_clock;
    qint64 m_spentNs = 0;
    qint64 m_passStartNs = 0;
    bool m_skippedBusy = false;
    // How long each piece (by its name) took the last time it ran.
    QHash<const char *, qint64> m_lastNs;
    bool m_waitingForPass = false;
    // Without an event dispatcher to count passes, a turn is one call.
    bool m_passesCounted = false;
};
