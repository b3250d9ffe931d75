// The birthdays card's reads and writes without widgets: the month's list
// (only the latest load lands, a failure reads as an empty month), a
// colleague's profile, and the message left on the day.

#include "support/network_watch.h"
#include "support/signed_in.h"

#include "controllers/home/birthdays_controller.h"

#include <QTest>

namespace {

const QString kBirthdays = QStringLiteral("/api/birthdays");
const QString kCongratulate = QStringLiteral("/api/birthdays/congratulate");

// A month with one birthday. Only the name varies, so a test can tell from the name which of
// several replies ended up in the list.
QByteArray month(const char *name) { return QByteArray(R"([{"id":3,"nome":")") + name + R"(","dia":1,"mes":3}])"; }

// The controller of user 7 (or of nobody) and everything it said.
struct Fixture : SignedInProfile {
    NetworkWatch network;
    // Built in start(), once the profiles it points to are ready. As a member it is destroyed
    // before the inherited part of the fixture, so that pointer stays valid for its whole life.
    std::unique_ptr<BirthdaysController> birthdays;
    QList<Feedback> messages;
    QList<int> sent;
    // Keeps each change and not just the last value, so a send that runs to its end reads as
    // {true, false}.
    QList<bool> sending;

    bool start(bool signedIn = true)
    {
        // Without a sign-in only the backend is started: requests could still be answered, but no
        // user is there to send them.
        if (!(signedIn ? SignedInProfile::start() : backend.start()))
            return false;
        birthdays = std::make_unique<BirthdaysController>(&profiles);
        // The lambdas write into this fixture, so it must stay where it is after start(). They are
        // connected before any call is made, which lets the lists hold signals emitted during the
        // call itself.
        QObject::connect(birthdays.get(), &BirthdaysController::feedback, [this](const Feedback &f) { messages << f; });
        QObject::connect(birthdays.get(), &BirthdaysController::congratulationsSent, [this](int to) { sent << to; });
        QObject::connect(birthdays.get(), &BirthdaysController::sendingChanged, [this](bool s) { sending << s; });
        return true;
    }
    QStringList names() const
    {
        QStringList out;
        for (const Birthday &b : birthdays->birthdays())
            out << b.nome;
        return out;
    }
};

} // namespace

// Every case starts its own Fixture and then sets the routes it needs. Checks made right after a
// call cover what happens synchronously; QTRY checks wait for the reply.
class BirthdaysControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void monthLoads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("error");   // the start of error()
        QTest::newRow("loaded") << 200 << month("Bruno") << QStringList{u"Bruno"_qs} << false << "";
        QTest::newRow("refused") << 500 << QByteArray("{}") << QStringList() << true
                                 << "Exception: Falha ao carregar aniversariantes: 500";
        // The empty expected text does not mean "no error". With failed set, error() must still be
        // filled; only its wording is left open.
        QTest::newRow("a birthday without a name") << 200 << QByteArray(R"([{"id":1}])") << QStringList() << true << "";
    }
    void monthLoads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, names);
        QFETCH(bool, failed);
        QFETCH(QString, error);
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kBirthdays, FakeReply::json(status, body));
        f.birthdays->load();
        // The flag is up as soon as load() returns, before the event loop has had a chance to
        // deliver anything.
        QVERIFY(f.birthdays->isLoading());
        QTRY_VERIFY(!f.birthdays->isLoading());
        QCOMPARE(f.names(), names);
        // Ties the reason to the outcome both ways: a failed load must leave a text, a good one
        // must leave none.
        QCOMPARE(f.birthdays->error().isEmpty(), !failed);
        QVERIFY2(error.isEmpty() || f.birthdays->error().startsWith(error), qPrintable(f.birthdays->error()));
        // A failed load is kept in error() for the card to show; it is not announced through
        // feedback as a failed message is.
        QVERIFY(f.messages.isEmpty());
    }

    // A reload overtakes the load before it, whatever order the replies
    // come in; a load after a failed one clears its reason.
    void onlyTheLatestLoadLands()
    {
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kBirthdays, FakeReply::json(200, month("Antigo")));
        f.backend.hold("GET", kBirthdays);
        f.birthdays->load();
        // Waiting for the first request to be held before sending the second fixes the indexes: 0
        // is "Antigo", 1 is "Novo".
        QTRY_COMPARE(f.backend.heldCount(), 1);
        f.backend.on("GET", kBirthdays, FakeReply::json(200, month("Novo")));
        f.birthdays->load();
        QTRY_COMPARE(f.backend.heldCount(), 2);
        // The newer reply goes out first. The older one is then the only one held, still at index
        // 0, and arrives late.
        f.backend.release(1);
        QTRY_COMPARE(f.names(), QStringList{u"Novo"_qs});
        f.backend.release(0);
        // The name is already "Novo" here, so polling for it would pass before the late reply came
        // in. Waiting for an idle network makes sure that reply has been delivered and had its
        // chance to do harm.
        QTRY_VERIFY(f.network.idle());
        QCOMPARE(f.names(), QStringList{u"Novo"_qs});
        QVERIFY(!f.birthdays->isLoading());
    }

    void colleagueProfile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");   // empty: failed
        QTest::newRow("found") << 200 << "Camila Rodrigues Barbosa";
        QTest::newRow("refused") << 404 << "";
    }
    void colleagueProfile()
    {
        QFETCH(int, status);
        QFETCH(QString, name);
        Fixture f;
        QVERIFY(f.start());
        // The refused row gets the same readable profile with status 404, so it shows that the
        // status decides and that the body of a refusal is not taken as a profile.
        f.backend.on("GET", u"/user/10"_qs,
                     FakeReply::json(status, R"({"profile":{"id":10,"nome":"Camila Rodrigues Barbosa","cargo":"colaborador"}})"));
        using State = BirthdaysController::ProfileLookup::State;
        f.birthdays->lookUpProfile(10);
        // The lookup names its colleague and its loading state before the reply.
        QCOMPARE(f.birthdays->profileLookup().userId, 10);
        QCOMPARE(f.birthdays->profileLookup().state, State::Loading);
        QTRY_VERIFY(f.birthdays->profileLookup().state != State::Loading);
        const BirthdaysController::ProfileLookup &lookup = f.birthdays->profileLookup();
        QCOMPARE(lookup.state, name.isEmpty() ? State::Failed : State::Loaded);
        QCOMPARE(lookup.profile ? lookup.profile->nome : QString(), name);
        // An error text goes with a failed lookup only. As with the month, it stays in the state
        // and is not sent as feedback.
        QCOMPARE(lookup.error.isEmpty(), !name.isEmpty());
        QVERIFY(f.messages.isEmpty());
    }

    // A lookup overtaken by one for another colleague never lands.
    void onlyTheLatestLookupLands()
    {
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", u"/user/3"_qs, FakeReply::json(200, R"({"profile":{"id":3,"nome":"Bruno","cargo":"colaborador"}})"));
        f.backend.on("GET", u"/user/10"_qs, FakeReply::json(200, R"({"profile":{"id":10,"nome":"Camila","cargo":"colaborador"}})"));
        // Only the first colleague's route is held. The second lookup can therefore finish while
        // the first is still on its way.
        f.backend.hold("GET", u"/user/3"_qs);
        f.birthdays->lookUpProfile(3);
        // Makes sure the first request has really left before it is overtaken; otherwise there
        // would be no late reply to ignore.
        QTRY_COMPARE(f.backend.heldCount(), 1);
        f.birthdays->lookUpProfile(10);
        QTRY_VERIFY(f.birthdays->profileLookup().profile.has_value());
        f.backend.release();
        // Colleague 10 is already shown, so the checks below mean something only after the
        // released reply for colleague 3 has come in.
        QTRY_VERIFY(f.network.idle());
        QCOMPARE(f.birthdays->profileLookup().userId, 10);
        QCOMPARE(f.birthdays->profileLookup().profile->nome, u"Camila"_qs);
    }

    // Refused: red, nothing else. Sent: the dialog's signal, green, and the
    // month loads again. Sending shows from the request to its reply.
    void congratulations()
    {
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kBirthdays, FakeReply::json(200, "[]"));
        f.backend.on("POST", kCongratulate, FakeReply::json(400, R"({"message":"Mensagem muito longa."})"));
        f.birthdays->sendCongratulations(10, u"Parabéns!"_qs);
        // The start of sending is signalled within the call, so a button can be locked before a
        // second click gets through.
        QCOMPARE(f.sending, QList<bool>{true});
        QTRY_COMPARE(f.messages.size(), 1);
        QCOMPARE(f.messages.constFirst(),
                 (Feedback{u"Erro ao enviar mensagem: Exception: Mensagem muito longa."_qs, Feedback::Error}));
        QCOMPARE(f.sending, (QList<bool>{true, false}));
        QVERIFY(f.sent.isEmpty());
        // The sender's id is not an argument: 7 comes from the signed-in profile.
        QCOMPARE(f.backend.lastRequest().body, QByteArray(R"({"to_user_id":10,"from_user_id":7,"message":"Parabéns!"})"));
        // A refused message changes nothing in the month, so no load may follow it.
        QCOMPARE(f.backend.requestCount("GET", kBirthdays), 0);

        f.backend.on("POST", kCongratulate, FakeReply::json(201, "{}"));
        f.birthdays->sendCongratulations(10, u"Parabéns!"_qs);
        // The list still holds the refusal from the first half, so the success is the second
        // entry.
        QTRY_COMPARE(f.messages.size(), 2);
        QCOMPARE(f.messages.constLast(), (Feedback{u"Mensagem enviada com sucesso!"_qs, Feedback::Success}));
        QCOMPARE(f.sent, QList<int>{10});
        QVERIFY(!f.birthdays->isSending());
        QTRY_COMPARE(f.backend.requestCount("GET", kBirthdays), 1);
    }

    void nobodySignedInSendsNothing()
    {
        Fixture f;
        QVERIFY(f.start(false));
        f.birthdays->sendCongratulations(10, u"Parabéns!"_qs);
        // Compared without polling, so the refusal is emitted within the call. The list of sending
        // changes stays empty: the check for a user comes before sending is ever raised.
        QCOMPARE(f.messages, (QList<Feedback>{{u"Erro: Usuário não autenticado."_qs, Feedback::Error}}));
        QVERIFY(f.sending.isEmpty());
        QCOMPARE(f.backend.requestCount("POST", kCongratulate), 0);
    }
};

QTEST_MAIN(BirthdaysControllerTest)
#include "test_birthdays_controller.moc"
