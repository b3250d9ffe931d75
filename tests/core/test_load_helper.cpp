// The shared tail of controller loads: failures as their text form, only
// the latest of repeated loads handed over, nothing once the owner is gone;
// and of controller writes: the owner's state put right, then the failure
// or the success told, and whether the write was taken.

#include "support/await_task.h"

#include "controllers/load.h"
#include "controllers/loadable.h"
#include "controllers/write.h"
#include "utils/errors.h"

#include <QCoroTimer>
#include <QObject>
#include <QTest>

#include <chrono>

using namespace std::chrono_literals;

// A controller that writes: what it tells goes out through `feedback`.
class Writer : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void feedback(const Feedback &message);
};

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

// An owner of one holder, as a controller holds what it loads.
struct Holder : QObject {
    explicit Holder(Loadable<QList<int>> items) : items(std::move(items)) {}
    Loadable<QList<int>> items;
    QList<bool> kept;   // what each load answered: taken, or dropped

    QCoro::Task<> load(std::chrono::milliseconds wait, QList<int> value, QString failure = {})
    {
        items.begin();
        auto loading = items.load(this, later(wait, value, std::move(failure)));
        kept.append(co_await std::move(loading));
    }

    static QCoro::Task<QList<int>> later(std::chrono::milliseconds wait, QList<int> value, QString failure)
    {
        co_await QCoro::sleepFor(wait);
        if (!failure.isEmpty())
            throw PlainException(failure);
        co_return value;
    }
};

// What a write did, in order: "settled", what it told, how it ended.
QCoro::Task<> writeAndRecord(Writer *writer, QString failure, QString success, Feedback::Kind failureKind,
                             QStringList *steps, bool *ended)
{
    auto writing = Load::write(writer, later(20ms, 7, std::move(failure)),
                               {.failure = QStringLiteral("Erro ao salvar: "), .success = std::move(success),
                                .failureKind = failureKind},
                               [steps] { steps->append(QStringLiteral("settled")); });
    const Load::Written<int> written = co_await std::move(writing);
    if (written)
        steps->append(QStringLiteral("taken %1").arg(*written.value));
    else if (written.refused())
        steps->append(QStringLiteral("refused"));
    else if (written.ownerGone())
        steps->append(QStringLiteral("owner gone"));
    *ended = true;
}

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

    // What a holder stands at after a load, by how it was made: a failure
    // clears the value or keeps it, an empty value is Loaded or told as
    // Empty; a failure's text is error(), cleared by the next success.
    void aHolderKeepsTheOutcome_data()
    {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<bool>("toldEmpty");
        QTest::addColumn<QList<int>>("second");
        QTest::addColumn<QString>("failure");
        QTest::addColumn<Load::State>("state");
        QTest::addColumn<QList<int>>("value");
        QTest::newRow("failure clears") << false << false << QList<int>{} << "caiu" << Load::State::Failed
                                        << QList<int>{};
        QTest::newRow("failure keeps") << true << false << QList<int>{} << "caiu" << Load::State::Failed
                                       << QList<int>{1, 2};
        QTest::newRow("new value") << false << false << QList<int>{3} << "" << Load::State::Loaded << QList<int>{3};
        QTest::newRow("nothing, loaded") << false << false << QList<int>{} << "" << Load::State::Loaded
                                         << QList<int>{};
        QTest::newRow("nothing, told") << false << true << QList<int>{} << "" << Load::State::Empty << QList<int>{};
    }
    void aHolderKeepsTheOutcome()
    {
        QFETCH(bool, keep);
        QFETCH(bool, toldEmpty);
        QFETCH(QList<int>, second);
        QFETCH(QString, failure);
        QFETCH(Load::State, state);
        QFETCH(QList<int>, value);
        Holder holder(Loadable<QList<int>>(Load::State::Idle, keep ? Load::OnFailure::Keep : Load::OnFailure::Clear,
                                           toldEmpty ? Load::Empties::Told : Load::Empties::Loaded));
        QCOMPARE(holder.items.state(), Load::State::Idle);
        holder.load(1ms, {1, 2});
        QCOMPARE(holder.items.state(), Load::State::Loading);
        QTRY_COMPARE(holder.kept.size(), 1);
        QCOMPARE(holder.items.state(), Load::State::Loaded);
        holder.load(1ms, second, failure);
        QTRY_COMPARE(holder.kept.size(), 2);
        QCOMPARE(holder.items.state(), state);
        QCOMPARE(holder.items.value(), value);
        QCOMPARE(holder.items.error().isEmpty(), failure.isEmpty());
        if (!failure.isEmpty()) {
            QCOMPARE(holder.items.error(), errorText(PlainException(failure)));
            holder.load(1ms, {4});
            QTRY_COMPARE(holder.kept.size(), 3);
            QVERIFY(holder.items.error().isEmpty());
        }
    }

    // A load that a later one overtook changes nothing and says so; one
    // whose owner went touches nothing of it (the sanitizer build would
    // see a write into the freed holder).
    void anOvertakenOrOrphanedLoadChangesNothing()
    {
        Holder holder{Loadable<QList<int>>()};
        holder.load(80ms, {1});
        holder.load(5ms, {2});
        QTRY_COMPARE(holder.kept.size(), 2);
        QCOMPARE(holder.kept, (QList<bool>{true, false}));
        QCOMPARE(holder.items.value(), QList<int>{2});

        auto *gone = new Holder{Loadable<QList<int>>()};
        bool ended = false;
        bool taken = true;
        auto watch = [](Holder *h, bool *ended, bool *taken) -> QCoro::Task<> {
            auto loading = h->items.load(h, Holder::later(30ms, {7}, {}));
            *taken = co_await std::move(loading);
            *ended = true;
        };
        watch(gone, &ended, &taken);
        delete gone;
        QTRY_VERIFY(ended);
        QVERIFY(!taken);
    }

    // A write's end, by how it went: the owner's state is put right first,
    // then the failure with the owner's prefix (red, or the kind asked for)
    // or the success text (green, when there is one), and the caller learns
    // whether it was taken. An owner gone meanwhile is neither settled nor
    // told (the sanitizer build would see a use of the freed owner).
    void aWriteTellsHowItEnded_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("success");
        QTest::addColumn<int>("failureKind");
        QTest::addColumn<bool>("ownerGone");
        QTest::addColumn<QStringList>("steps");
        const QString refusal = QStringLiteral("Erro ao salvar: ") + errorText(PlainException(QStringLiteral("recusado")));
        QTest::newRow("taken, told") << "" << "Salvo!" << int(Feedback::Error) << false
                                     << QStringList{"settled", "Success: Salvo!", "taken 7"};
        QTest::newRow("taken, quiet") << "" << "" << int(Feedback::Error) << false
                                      << QStringList{"settled", "taken 7"};
        QTest::newRow("refused") << "recusado" << "Salvo!" << int(Feedback::Error) << false
                                 << QStringList{"settled", "Error: " + refusal, "refused"};
        QTest::newRow("refused, in grey") << "recusado" << "" << int(Feedback::Plain) << false
                                          << QStringList{"settled", "Plain: " + refusal, "refused"};
        QTest::newRow("owner gone, taken") << "" << "Salvo!" << int(Feedback::Error) << true
                                           << QStringList{"owner gone"};
        QTest::newRow("owner gone, refused") << "recusado" << "" << int(Feedback::Error) << true
                                             << QStringList{"owner gone"};
    }
    void aWriteTellsHowItEnded()
    {
        QFETCH(QString, failure);
        QFETCH(QString, success);
        QFETCH(int, failureKind);
        QFETCH(bool, ownerGone);
        QFETCH(QStringList, steps);
        static const QStringList kinds{"Success", "Error", "Info", "Warning", "Plain"};
        auto *writer = new Writer;
        QStringList seen;
        QObject::connect(writer, &Writer::feedback, writer, [&seen](const Feedback &told) {
            seen.append(kinds.at(told.kind) + QStringLiteral(": ") + told.text);
        });
        bool ended = false;
        writeAndRecord(writer, failure, success, Feedback::Kind(failureKind), &seen, &ended);
        if (ownerGone)
            delete writer;
        QTRY_VERIFY(ended);
        QCOMPARE(seen, steps);
        if (!ownerGone)
            delete writer;
    }
};

QTEST_GUILESS_MAIN(LoadHelperTest)
#include "test_load_helper.moc"
