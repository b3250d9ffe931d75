// The notice an alert links to, fetched for the alerts card without
// widgets: what it hands over, what it says when it cannot, one fetch at a
// time, and nothing once it is gone.

#include "support/network_watch.h"
#include "support/signed_in.h"

#include "controllers/home/linked_notice_opener.h"

#include <QTest>

namespace {

// The opener and everything it said.
struct Fixture : SignedInProfile {
    NetworkWatch network;
    std::unique_ptr<LinkedNoticeOpener> opener = std::make_unique<LinkedNoticeOpener>();
    int started = 0;
    QList<Notice> opened;
    QList<Feedback> messages;

    Fixture()
    {
        QObject::connect(opener.get(), &LinkedNoticeOpener::started, [this] { ++started; });
        QObject::connect(opener.get(), &LinkedNoticeOpener::opened, [this](const Notice &n) { opened << n; });
        QObject::connect(opener.get(), &LinkedNoticeOpener::feedback, [this](const Feedback &f) { messages << f; });
    }
    bool settled() const { return !opener->isBusy() && (!opened.isEmpty() || !messages.isEmpty()); }
    // Opens notice 5, whose reply the backend holds back; true once its
    // request is there.
    bool openHeld();
};

const QByteArray kNotice = R"({"id":5,"title":"Vacinação","content":"Texto","author_name":"Ana"})";

bool Fixture::openHeld()
{
    backend.on("GET", u"/api/notices/5"_qs, FakeReply::json(200, kNotice));
    backend.hold("GET", u"/api/notices/5"_qs);
    opener->open(5);
    return QTest::qWaitFor([this] { return backend.heldCount() == 1; });
}

} // namespace

class LinkedNoticeOpenerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The notice, or "Erro ao carregar notícia: <erro>" in the plain colour.
    void opensOrSaysWhy_data()
    {
        QTest::addColumn<int>("status");   // 0: the connection drops
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");   // empty: not opened
        QTest::addColumn<QString>("message");   // the start of the message; empty: none
        QTest::newRow("found") << 200 << kNotice << "Vacinação" << "";
        QTest::newRow("gone") << 404 << QByteArray(R"({"message":"Notícia não encontrada."})") << ""
                              << "Erro ao carregar notícia: Erro de conexão ao buscar notícia: Erro 404: "
                                 "Falha ao carregar a notícia.";
        QTest::newRow("connection dropped") << 0 << QByteArray() << ""
                                            << "Erro ao carregar notícia: Erro de conexão ao buscar notícia: ";
    }
    void opensOrSaysWhy()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        QFETCH(QString, message);
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", u"/api/notices/5"_qs, status ? FakeReply::json(status, body) : FakeReply::drop());
        f.opener->open(5);
        QCOMPARE(f.started, 1);
        QVERIFY(f.opener->isBusy());
        QTRY_VERIFY(f.settled());
        QCOMPARE(f.opened.size(), title.isEmpty() ? 0 : 1);
        if (!title.isEmpty())
            QCOMPARE(f.opened.constFirst().title, title);
        QCOMPARE(f.messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QVERIFY2(f.messages.constFirst().text.startsWith(message), qPrintable(f.messages.constFirst().text));
            QCOMPARE(f.messages.constFirst().kind, Feedback::Plain);
        }
    }

    // A second alert pressed while a notice is on its way asks for nothing;
    // once it landed, the next one is fetched.
    void oneFetchAtATime()
    {
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.openHeld());
        f.opener->open(6);
        QCOMPARE(f.started, 1);
        f.backend.release();
        QTRY_COMPARE(f.opened.size(), 1);
        QVERIFY(f.network.idle());
        QCOMPARE(f.backend.requestCount("GET", u"/api/notices/6"_qs), 0);

        f.backend.hold("GET", u"/api/notices/5"_qs, false);
        f.opener->open(5);
        QTRY_COMPARE(f.opened.size(), 2);
        QCOMPARE(f.started, 2);
    }

    // The card went while the notice was on its way: the reply is dropped.
    void goneBeforeTheReply()
    {
        Fixture f;
        QVERIFY(f.start());
        QVERIFY(f.openHeld());
        f.opener.reset();
        f.backend.release();
        QTRY_VERIFY(f.network.idle());
        QVERIFY(f.opened.isEmpty() && f.messages.isEmpty());
    }
};

QTEST_MAIN(LinkedNoticeOpenerTest)
#include "test_linked_notice_opener.moc"
