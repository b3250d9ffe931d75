// The flash cards' round without widgets: the backend's order first, then a
// shuffled pass after the last card; one card repeats front up; the answer
// shown and hidden; failed loads.

#include "support/anki_cards.h"
#include "support/signed_in.h"

#include "controllers/education/anki_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace {

using AnkiCards::cards;
using AnkiCards::kCards;

// Lists the fronts in the controller's present order, so a test can compare whole orders and not
// just the card on show.
QStringList frontsOf(const AnkiController &c)
{
    QStringList fronts;
    for (const AnkiCard &card : c.cards())
        fronts.append(card.front);
    return fronts;
}

// A seeded source, so the shuffle is the same on every run.
AnkiController::Random seeded(unsigned seed)
{
    // The engine is held by a shared pointer because copying the lambda must not copy the engine:
    // every copy draws on from the same sequence instead of starting it over. It also lets the
    // lambda, which is not mutable, advance the engine.
    auto engine = std::make_shared<std::mt19937>(seed);
    return [engine] { return (*engine)(); };
}

} // namespace

// QObject has to stay the first base, as moc requires. The second base brings in the sign-in and
// the fake backend that each test sets its replies on.
class AnkiControllerTest : public QObject, SignedInClient {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVERIFY(signInClient(QStringLiteral("tok"))); }
    // Runs after each test function and after each data row, so a reply set for one never answers
    // the next.
    void cleanup() { backend.reset(); }

    void theBackendsOrderThenAShuffledPass()
    {
        backend->on("GET", kCards, FakeReply::json(200, cards({u"A"_qs, u"B"_qs, u"C"_qs})));
        AnkiController round(seeded(7), nullptr);
        round.load();
        // load() only starts the request; the reply comes through the event loop, which the QTRY
        // line below keeps turning.
        QCOMPARE(round.state(), AnkiController::State::Loading);
        QTRY_COMPARE(round.state(), AnkiController::State::Loaded);
        QStringList seen;
        // Each front is noted before nextCard() moves on. The third call passes the end, so seen
        // holds exactly the first pass, A, B, C, while the round already stands at the start of
        // the second.
        for (int i = 0; i < 3; ++i) {
            seen.append(round.current().front);
            round.showAnswer();
            QVERIFY(round.isAnswerShown());
            round.nextCard();
            QVERIFY(!round.isAnswerShown());
        }
        QCOMPARE(seen, (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
        // After C: the first of a new order of the same three.
        QCOMPARE(round.index(), 0);
        QStringList shuffled = frontsOf(round);
        QCOMPARE(round.current().front, shuffled.first());
        // Sorted only after the first front has been compared, since sorting loses the order. The
        // sorted copy shows that the shuffle neither dropped nor doubled a card, without tying the
        // test to one particular order.
        std::sort(shuffled.begin(), shuffled.end());
        QCOMPARE(shuffled, (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
        // The same seed shuffles the same way: the order comes from the source.
        AnkiController again(seeded(7), nullptr);
        backend->on("GET", kCards, FakeReply::json(200, cards({u"A"_qs, u"B"_qs, u"C"_qs})));
        again.load();
        QTRY_COMPARE(again.state(), AnkiController::State::Loaded);
        // Three moves from index 0 go 1, 2 and past the end, so this round has shuffled once, as
        // the first one has. Both began with A, B, C and seed 7, so their orders must agree.
        // Showing no answers here makes no difference to the order.
        for (int i = 0; i < 3; ++i)
            again.nextCard();
        QCOMPARE(frontsOf(again), frontsOf(round));
    }

    void oneCardRepeatsFrontUp()
    {
        backend->on("GET", kCards, FakeReply::json(200, cards({u"Só"_qs})));
        AnkiController round(seeded(1), nullptr);
        round.load();
        QTRY_VERIFY(round.hasCards());
        round.showAnswer();
        // With a single card every move passes the end, and the new order can only bring the same
        // card back. The front therefore proves little by itself; the hidden answer shows that the
        // move took place.
        round.nextCard();
        QCOMPARE(round.current().front, u"Só"_qs);
        QVERIFY(!round.isAnswerShown());
    }

    void failedLoads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << 500 << QByteArray("[]") << u"Exception: Falha ao carregar os cartões de estudo."_qs;
        // The status is 200, so the failure comes from reading the card. An empty expected error
        // means the test asks only that some error text is there, not which.
        QTest::newRow("a card without back")
            << 200 << QByteArray(R"([{"id":1,"category":"c","front":"f"}])") << QString();
    }
    void failedLoads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        backend->on("GET", kCards, FakeReply::json(status, body));
        AnkiController round;
        round.load();
        QTRY_COMPARE(round.state(), AnkiController::State::Failed);
        QVERIFY(!round.error().isEmpty());
        if (!error.isEmpty())
            QCOMPARE(round.error(), error);
        QVERIFY(!round.hasCards());
        // With no cards both calls must do nothing: no index to move, and no answer that counts as
        // shown.
        round.nextCard();   // nothing to move on to
        round.showAnswer();
        QVERIFY(!round.isAnswerShown());
    }

    void anEmptyListHasNoCard()
    {
        // An empty list is a load that succeeded: the state is Loaded, not Failed, and hasCards()
        // is what tells it apart from a round that can start.
        backend->on("GET", kCards, FakeReply::json(200, "[]"));
        AnkiController round;
        round.load();
        QTRY_COMPARE(round.state(), AnkiController::State::Loaded);
        QVERIFY(!round.hasCards());
    }
};

QTEST_GUILESS_MAIN(AnkiControllerTest)
#include "test_anki_controller.moc"
