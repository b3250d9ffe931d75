// A poll card's rules without widgets: the shares, one vote at a time, the
// local copy after a vote (counts move by the voters added or removed), a
// custom answer, a refusal, the first vote's signal, the owner's redraw,
// no vote without a profile or after the expiry, and the archive.

#include "support/signed_in.h"

#include "controllers/polls/poll_card_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kVote = QStringLiteral("/api/polls/vote");

Voter voter(int id, const QString &name, std::optional<QString> text = std::nullopt) { return {id, name, std::move(text)}; }

// Option 1 came with a count of 3 but no voters; option 2 with four voters;
// option 3 lets the voter type an answer.
Poll samplePoll()
{
    Poll poll;
    poll.id = 4;
    poll.question = QStringLiteral("Que tema no próximo treinamento?");
    poll.authorName = QStringLiteral("Juliana");
    poll.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0));
    PollOption first{1, QStringLiteral("Atendimento"), 3, {}, false};
    PollOption second{2, QStringLiteral("Primeiros socorros"), 4,
                      {voter(3, u"Fernanda"_qs), voter(8, u"Patrícia"_qs), voter(10, u"Carlos"_qs), voter(12, u"Marina"_qs)},
                      false};
    PollOption custom{3, QStringLiteral("Outro"), 1, {voter(5, u"Juliana"_qs, u"Libras"_qs)}, true};
    poll.options = {first, second, custom};
    return poll;
}

struct Card : SignedInProfile {
    std::unique_ptr<PollCardController> card;
    QList<Feedback> messages;
    int firstVotes = 0;
    int archived = 0;

    bool open(Poll poll = samplePoll(), int userId = SignedIn::userId, bool canManage = false)
    {
        backend.on("POST", kVote, FakeReply::json(200, R"({"message":"ok"})"));
        if (!backend.start())
            return false;
        card = std::make_unique<PollCardController>(std::move(poll), userId, canManage);
        QObject::connect(card.get(), &PollCardController::feedback, [this](const Feedback &m) { messages.append(m); });
        QObject::connect(card.get(), &PollCardController::firstVote, [this] { ++firstVotes; });
        QObject::connect(card.get(), &PollCardController::archived, [this] { ++archived; });
        return true;
    }
    QList<int> counts() const
    {
        QList<int> found;
        for (const PollOption &option : card->poll().options)
            found.append(option.votes);
        return found;
    }
    int votes() const { return backend.requestCount("POST", kVote); }
};

} // namespace

class PollCardControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rounded to the nearest whole number, a half up; nothing voted is 0.
    void shares_data()
    {
        QTest::addColumn<QList<int>>("votes");
        QTest::addColumn<QList<int>>("shares");
        QTest::newRow("1/1/1") << QList<int>{1, 1, 1} << QList<int>{33, 33, 33};
        QTest::newRow("1/2") << QList<int>{1, 2} << QList<int>{33, 67};
        QTest::newRow("1/7") << QList<int>{1, 7} << QList<int>{13, 88};
        QTest::newRow("all zero") << QList<int>{0, 0} << QList<int>{0, 0};
    }
    void shares()
    {
        QFETCH(QList<int>, votes);
        QFETCH(QList<int>, shares);
        int total = 0;
        for (int v : votes)
            total += v;
        QList<int> seen;
        for (int v : votes)
            seen.append(PollCardController::sharePercent(v, total));
        QCOMPARE(seen, shares);
    }

    // The chosen option gains "Você"; an option that came without voters
    // keeps its count; the total follows; no option takes a tap any more.
    void aVoteUpdatesTheLocalCopy()
    {
        Card c;
        QVERIFY(c.open());
        QCOMPARE(c.card->totalVotes(), 8);
        QVERIFY(c.card->canVote());
        c.card->handleVote(2);
        QCOMPARE(c.card->selectedOptionId(), std::optional<int>(2));
        QVERIFY(c.card->isSubmitting());
        QTRY_VERIFY(!c.card->isSubmitting());
        QCOMPARE(QString::fromUtf8(c.backend.lastRequest().body), u"{\"user_id\":7,\"option_id\":2,\"custom_text\":null}"_qs);
        QCOMPARE(c.counts(), (QList<int>{3, 5, 1}));
        QCOMPARE(c.card->totalVotes(), 9);
        QCOMPARE(c.card->poll().options.at(1).voters.constLast(), voter(7, u"Você"_qs));
        QCOMPARE(c.card->poll().votedOptionId, std::optional<int>(2));
        QCOMPARE(c.firstVotes, 1);
        QVERIFY(!c.card->canVote());
        c.card->handleVote(1);
        QTest::qWait(50);
        QCOMPARE(c.votes(), 1);
        QCOMPARE(c.card->selectedOptionId(), std::optional<int>(2));
    }

    // A voter list that already holds the user (without a voted option in
    // the reply) loses that entry: its option goes down by exactly one.
    void theUsersOwnEarlierEntryMoves()
    {
        Poll poll = samplePoll();
        poll.options[1].voters.append(voter(7, u"Ana"_qs));
        poll.options[1].votes = 5;
        Card c;
        QVERIFY(c.open(poll));
        c.card->handleVote(1);
        QTRY_VERIFY(!c.card->isSubmitting());
        QCOMPARE(c.counts(), (QList<int>{4, 4, 1}));
        QCOMPARE(c.firstVotes, 1);
    }

    // The first tap on a custom option only chooses it; an empty answer
    // sends nothing; a typed one goes with the vote.
    void aCustomAnswer()
    {
        Card c;
        QVERIFY(c.open());
        c.card->handleVote(3);
        QCOMPARE(c.card->selectedOptionId(), std::optional<int>(3));
        QVERIFY(!c.card->isSubmitting());
        c.card->submitVote(3, QString());
        QTest::qWait(50);
        QCOMPARE(c.votes(), 0);
        c.card->submitVote(3, u" "_qs);
        QTRY_VERIFY(!c.card->isSubmitting());
        QCOMPARE(QString::fromUtf8(c.backend.lastRequest().body), u"{\"user_id\":7,\"option_id\":3,\"custom_text\":\" \"}"_qs);
        QCOMPARE(c.card->poll().options.at(2).voters.constLast(), voter(7, u"Você"_qs, u" "_qs));
        QCOMPARE(c.counts(), (QList<int>{3, 4, 2}));
    }

    // A refusal says why and puts the choice back; a second tap while the
    // vote is on its way sends nothing.
    void aRefusalRestoresTheChoice()
    {
        Card c;
        QVERIFY(c.open());
        c.backend.on("POST", kVote, FakeReply::json(400, R"({"message":"Esta enquete está encerrada."})"));
        c.backend.hold("POST", kVote);
        c.card->handleVote(1);
        c.card->handleVote(2);
        QTRY_COMPARE(c.backend.heldCount(), 1);
        QCOMPARE(c.card->selectedOptionId(), std::optional<int>(1));
        c.backend.release();
        QTRY_COMPARE(c.messages.size(), 1);
        QCOMPARE(c.messages.constFirst(),
                 (Feedback{u"Erro ao votar: Exception: Esta enquete está encerrada."_qs, Feedback::Error}));
        QCOMPARE(c.card->selectedOptionId(), std::nullopt);
        QCOMPARE(c.counts(), (QList<int>{3, 4, 1}));
        QCOMPARE(c.votes(), 1);
        QCOMPARE(c.firstVotes, 0);
        QVERIFY(c.card->canVote());
    }

    // No signed-in user, or an expired poll: the options stay read-only.
    void readOnlyCards_data()
    {
        QTest::addColumn<int>("user");
        QTest::addColumn<bool>("expired");
        QTest::newRow("no profile") << -1 << false;
        QTest::newRow("expired") << SignedIn::userId << true;
    }
    void readOnlyCards()
    {
        QFETCH(int, user);
        QFETCH(bool, expired);
        Poll poll = samplePoll();
        const QDateTime now(QDate(2026, 12, 15), QTime(10, 0));
        poll.expiresAt = expired ? now.addSecs(-60) : now.addSecs(60);
        Card c;
        QVERIFY(c.open(poll, user));
        c.card->setClock([now] { return now; });
        QCOMPARE(c.card->isExpired(), expired);
        QVERIFY(!c.card->canVote());
        c.card->handleVote(1);
        c.card->submitVote(3, u"Libras"_qs);
        QTest::qWait(50);
        QCOMPARE(c.votes(), 0);
        QCOMPARE(c.card->selectedOptionId(), std::nullopt);
    }

    // The owner's redraw with the same poll and vote keeps the local copy;
    // another voted option or another poll replaces it.
    void theOwnersRedraw()
    {
        Card c;
        QVERIFY(c.open());
        c.card->handleVote(2);
        QTRY_VERIFY(!c.card->isSubmitting());
        Poll same = samplePoll();
        same.votedOptionId = 2;
        c.card->setPoll(same);
        QCOMPARE(c.counts(), (QList<int>{3, 5, 1}));
        Poll changed = samplePoll();
        changed.votedOptionId = 1;
        c.card->setPoll(changed);
        QCOMPARE(c.counts(), (QList<int>{3, 4, 1}));
        QCOMPARE(c.card->selectedOptionId(), std::optional<int>(1));
    }

    // "Ver Votos" for managers once anybody voted.
    void theVotersButton()
    {
        Poll none = samplePoll();
        for (PollOption &option : none.options) {
            option.votes = 0;
            option.voters.clear();
        }
        for (const auto &[poll, manage, shown] : {std::tuple{samplePoll(), true, true}, std::tuple{samplePoll(), false, false},
                                                  std::tuple{none, true, false}}) {
            PollCardController card(poll, SignedIn::userId, manage);
            QCOMPARE(card.showsVoters(), shown);
        }
    }

    void archiving()
    {
        Card c;
        QVERIFY(c.open(samplePoll(), SignedIn::userId, true));
        c.backend.on("POST", u"/api/polls/4/archive"_qs, FakeReply::json(500, "{}"));
        c.card->archive();
        QTRY_COMPARE(c.messages.size(), 1);
        QCOMPARE(c.messages.constFirst(), (Feedback{u"Erro ao arquivar: Exception: Falha ao arquivar a enquete."_qs, Feedback::Error}));
        QCOMPARE(c.archived, 0);
        c.backend.on("POST", u"/api/polls/4/archive"_qs, FakeReply::json(200, "{}"));
        c.card->archive();
        QTRY_COMPARE(c.archived, 1);
    }
};

QTEST_GUILESS_MAIN(PollCardControllerTest)
#include "test_poll_card_controller.moc"
