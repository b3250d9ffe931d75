// The shared tail of controller loads: failures as their text form, only
// the latest of repeated loads handed over, nothing once the owner is gone.

#include "support/await_task.h"

#include "controllers/load.h"
#include "utils/errors.h"

#include <QCoroTimer>
#include <QObject>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

namespace {

// A value after `wait`, or a failure of that text.
QCoro::Task<int> later(std::chrono::milliseconds wait, int value, QString failure = {})
{
    co_await QCoro::sleepFor(wait);
    if (!failure.isEmpty())
        throw PlainException(failure);
    co_return value;
}

QCoro::Task<> laterDone(std::chrono::milliseconds wait, QString failure = {})
{
    co_await QCoro::sleepFor(wait);
    if (!failure.isEmpty())
        throw PlainException(failure);
}

struct Owner : QObject {
    Load::Generations loads;
    QList<std::optional<Load::Outcome<int>>> landed;

    QCoro::Task<> load(std::chrono::milliseconds wait, int value)
    {
        auto loading = Load::latest(this, loads, later(wait, value));
        std::optional<Load::Outcome<int>> outcome = co_await std::move(loading);
        landed.append(std::move(outcome));
    }
};

} // namespace

class LoadHelperTest : public QObject {
    Q_OBJECT
private slots:
    void aValueOrTheTextOfItsFailure()
    {
        const Load::Outcome<int> good = awaitTask(Load::attempt(later(1ms, 42)));
        QVERIFY(!good.failed());
        QCOMPARE(*good.value, 42);
        const Load::Outcome<int> bad = awaitTask(Load::attempt(later(1ms, 0, QStringLiteral("sem rede"))));
        QVERIFY(bad.failed());
        QCOMPARE(bad.error, errorText(PlainException(QStringLiteral("sem rede"))));
        const Load::Outcome<Load::Done> done = awaitTask(Load::attempt(laterDone(1ms)));
        QVERIFY(!done.failed());
        const Load::Outcome<Load::Done> refused = awaitTask(Load::attempt(laterDone(1ms, QStringLiteral("recusado"))));
        QVERIFY(refused.failed());
    }

    // The first load answers after the second: only the second lands, and
    // the first one's outcome is dropped (no value), not applied late.
    void onlyTheLatestLoadLands()
    {
        Owner owner;
        owner.load(80ms, 1);
        owner.load(5ms, 2);
        QTRY_COMPARE(owner.landed.size(), 2);
        QVERIFY(owner.landed.at(0).has_value());
        QCOMPARE(*owner.landed.at(0)->value, 2);
        QVERIFY(!owner.landed.at(1).has_value());
    }

    void nothingOnceTheOwnerIsGone()
    {
        auto *owner = new QObject;
        bool finished = false;
        std::optional<Load::Outcome<int>> outcome{Load::Outcome<int>{}};
        auto watch = [](QObject *o, bool *finished, std::optional<Load::Outcome<int>> *outcome) -> QCoro::Task<> {
            *outcome = co_await Load::run(o, later(30ms, 7));
            *finished = true;
        };
        watch(owner, &finished, &outcome);
        delete owner;
        QTRY_VERIFY(finished);
        QVERIFY(!outcome.has_value());
    }
};

QTEST_GUILESS_MAIN(LoadHelperTest)
#include "test_load_helper.moc"
