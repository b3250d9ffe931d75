// The polls of the HR page's strip and of the archived screen, without
// widgets: the query for the signed-in user, the split at the clock's
// moment, the archived filter, the latest load winning, and the error kept
// in place of the list.

#include "support/signed_in.h"

#include "controllers/polls/poll_strip_controller.h"

#include <QTest>

namespace {

const QString kPolls = QStringLiteral("/api/polls");
const QDateTime kNow(QDate(2026, 12, 15), QTime(10, 0));

// A poll: archived or not, expiring a minute before or after kNow, or never.
Json poll(int id, bool archived, int expiresInMinutes)
{
    Json expiry = nullptr;
    if (expiresInMinutes != 0)
        expiry = kNow.addSecs(expiresInMinutes * 60).toString(Qt::ISODateWithMs).toStdString();
    return {{"id", id}, {"question", "Pergunta " + std::to_string(id)}, {"author_name", "Juliana"},
            {"created_at", "2026-12-01T12:00:00Z"}, {"expires_at", expiry}, {"is_active", !archived},
            {"voted_option_id", nullptr},
            {"options", Json::array({{{"id", id * 10}, {"option_text", "Sim"}, {"votes", 0}}})}};
}

QList<int> ids(const QList<Poll> &polls)
{
    QList<int> found;
    for (const Poll &p : polls)
        found.append(p.id);
    return found;
}

struct Strip : SignedInProfile {
    std::unique_ptr<PollStripController> polls;

    bool open(PollStripController::Scope scope, const Json &reply, const QByteArray &profile = SignedIn::profile())
    {
        backend.on("GET", kPolls, FakeReply::json(200, QByteArray::fromStdString(reply.dump())));
        if (!(profile.isEmpty() ? backend.start() : start(profile)))
            return false;
        polls = std::make_unique<PollStripController>(&profiles, scope);
        polls->setClock([] { return kNow; });
        polls->reload();
        return QTest::qWaitFor([this] { return polls->state() != PollStripController::State::Loading; }, TestWait::boundMs);
    }
};

} // namespace

class PollStripControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { SignedIn::useClinicClock(); }

    // Active: no expiry or a later one; expired: an earlier one; in the
    // reply's order. The archive keeps what is archived or expired.
    void theSplitAndTheArchive()
    {
        const Json reply = Json::array({poll(1, false, 0), poll(2, false, -1), poll(3, true, 0), poll(4, false, 1),
                                        poll(5, true, -1)});
        Strip strip;
        QVERIFY(strip.open(PollStripController::Scope::Active, reply));
        QCOMPARE(strip.backend.lastRequest().query.toString(), u"user_id=7"_qs);
        QCOMPARE(ids(strip.polls->active()), (QList<int>{1, 3, 4}));
        QCOMPARE(ids(strip.polls->expired()), (QList<int>{2, 5}));

        Strip archive;
        QVERIFY(archive.open(PollStripController::Scope::Archive, reply));
        QCOMPARE(archive.backend.lastRequest().query.toString(), u"user_id=7&include_archived=true"_qs);
        QCOMPARE(ids(archive.polls->polls()), (QList<int>{2, 3, 5}));
    }

    // Without a profile the list is asked for user -1, and nobody manages.
    void withoutAProfile()
    {
        Strip strip;
        QVERIFY(strip.open(PollStripController::Scope::Active, Json::array(), QByteArray()));
        QCOMPARE(strip.backend.lastRequest().query.toString(), u"user_id=-1"_qs);
        QCOMPARE(strip.polls->userId(), -1);
        QVERIFY(!strip.polls->canManage());
        QCOMPARE(strip.polls->state(), PollStripController::State::Loaded);
    }

    // Two reloads: the first reply comes last and changes nothing.
    void theLatestLoadWins()
    {
        Strip strip;
        QVERIFY(strip.open(PollStripController::Scope::Active, Json::array({poll(1, false, 0)})));
        // The n-th request answers poll n.
        int asked = 0;
        strip.backend.on("GET", kPolls, [&asked](const RecordedRequest &) {
            ++asked;
            return FakeReply::json(200, QByteArray::fromStdString(Json::array({poll(asked, false, 0)}).dump()));
        });
        strip.backend.hold("GET", kPolls);
        strip.polls->reload();
        QTRY_COMPARE(strip.backend.heldCount(), 1);
        strip.polls->reload();
        QTRY_COMPARE(strip.backend.heldCount(), 2);
        strip.backend.release(1);
        QTRY_COMPARE(strip.polls->state(), PollStripController::State::Loaded);
        QCOMPARE(ids(strip.polls->polls()), QList<int>{2});
        strip.backend.release(0);
        QTRY_COMPARE(strip.backend.heldCount(), 0);
        QTest::qWait(50);
        QCOMPARE(ids(strip.polls->polls()), QList<int>{2});
    }

    void aFailedLoad()
    {
        Strip strip;
        QVERIFY(strip.open(PollStripController::Scope::Active, Json::array({poll(1, false, 0)})));
        strip.backend.on("GET", kPolls, FakeReply::json(500, R"({"message":"Banco indisponível."})"));
        strip.polls->reload();
        QTRY_COMPARE(strip.polls->state(), PollStripController::State::Failed);
        QCOMPARE(strip.polls->message(), u"Erro ao carregar enquetes: Exception: Banco indisponível."_qs);
        QVERIFY(strip.polls->polls().isEmpty());
    }
};

QTEST_GUILESS_MAIN(PollStripControllerTest)
#include "test_poll_strip_controller.moc"
