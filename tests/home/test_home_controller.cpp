// What the home tab reads besides its cards, without widgets: the pinned
// notices handed over only when there are some, and the home channel that
// refreshes today's duty, against the development backend.

#include "support/devserver_process.h"
#include "support/network_watch.h"
#include "support/signed_in.h"

#include "controllers/home/duty_card_controller.h"
#include "controllers/home/home_controller.h"
#include "services/shell/auth_service.h"
#include "services/schedule/escala_medica_service.h"
#include "services/socket_io_client.h"
#include "utils/api_constants.h"

#include <QPointer>
#include <QTest>

namespace {

const QString kPinned = QStringLiteral("/api/notices/pinned");

// A home controller and what it handed over.
struct Fixture : SignedInProfile {
    NetworkWatch network;
    std::unique_ptr<HomeController> home = std::make_unique<HomeController>(nullptr);
    QList<QList<Notice>> arrived;
    QList<Feedback> messages;

    Fixture()
    {
        QObject::connect(home.get(), &HomeController::pinnedNoticesArrived,
                         [this](const QList<Notice> &notices) { arrived << notices; });
        QObject::connect(home.get(), &HomeController::feedback, [this](const Feedback &f) { messages << f; });
    }
};

} // namespace

class HomeControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // The development backend's "today" is the clinic's day; this
        // process runs on the same clock, so that the swap's day is today
        // for both at any hour of the machine.
        qputenv("TZ", "America/Sao_Paulo");
        tzset();
    }

    // Only notices make the carousel come; a failure goes out as feedback
    // (the tab leaves it unshown) and hands nothing over.
    void pinnedNoticesOnlyWhenThereAreSome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<int>>("ids");   // empty: nothing handed over
        QTest::addColumn<bool>("failed");
        QTest::newRow("none") << 200 << QByteArray("[]") << QList<int>() << false;
        QTest::newRow("two, in the reply's order")
            << 200
            << QByteArray(R"([{"id":4,"title":"Campanha","is_pinned":true},{"id":2,"title":"Ramal","is_pinned":true}])")
            << QList<int>{4, 2} << false;
        QTest::newRow("refused") << 500 << QByteArray(R"({"message":"Indisponível"})") << QList<int>() << true;
        QTest::newRow("a title that is no text") << 200 << QByteArray(R"([{"id":1,"title":5}])") << QList<int>() << true;
    }
    void pinnedNoticesOnlyWhenThereAreSome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QList<int>, ids);
        QFETCH(bool, failed);
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kPinned, FakeReply::json(status, body));
        f.home->fetchPinnedNotices();
        QTRY_VERIFY(f.backend.requestCount("GET", kPinned) == 1 && f.network.idle());
        QCOMPARE(f.arrived.size(), ids.isEmpty() ? 0 : 1);
        if (!ids.isEmpty()) {
            QList<int> arrived;
            for (const Notice &n : f.arrived.constFirst())
                arrived << n.id;
            QCOMPARE(arrived, ids);
        }
        QCOMPARE(f.messages.size(), failed ? 1 : 0);
        if (failed) {
            QVERIFY2(f.messages.constFirst().text.startsWith(u"Erro ao buscar notícias fixadas: "_qs),
                     qPrintable(f.messages.constFirst().text));
            QCOMPARE(f.messages.constFirst().kind, Feedback::Error);
        }
    }

    // The tab went while the pinned notices were on their way.
    void goneBeforeThePinnedNotices()
    {
        Fixture f;
        QVERIFY(f.start());
        f.backend.on("GET", kPinned, FakeReply::json(200, R"([{"id":4,"title":"Campanha"}])"));
        f.backend.hold("GET", kPinned);
        f.home->fetchPinnedNotices();
        QTRY_COMPARE(f.backend.heldCount(), 1);
        f.home.reset();
        f.backend.release();
        QTRY_VERIFY(f.network.idle());
        QVERIFY(f.arrived.isEmpty() && f.messages.isEmpty());
    }

    // Another client records a swap for today: the channel's
    // "shift_change_updated" reloads today's duty. The channel is opened
    // once and goes with its controller.
    void aSwapForTodayRefreshesTheDuty()
    {
        [[maybe_unused]] TestStores stores = TestStores::install();
        DevServerProcess server;
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        ApiConstants::setBaseUrl(server.baseUrl());
        awaitTask(AuthService::login(u"admin@varena.com.br"_qs, u"varena123"_qs));

        DutyCardController duty(nullptr);
        auto home = std::make_unique<HomeController>(&duty);
        QVERIFY(!home->socket());
        home->openChannel();
        QPointer<SocketIoClient> socket = home->socket();
        QVERIFY(socket);
        home->openChannel();
        QCOMPARE(home->socket(), socket.data());
        QTRY_VERIFY_WITH_TIMEOUT(socket->isConnected(), TestWait::boundMs);

        duty.refreshDutyData();
        QTRY_VERIFY_WITH_TIMEOUT(!duty.isLoading() && duty.view() == DutyCardController::View::Content, TestWait::boundMs);
        const qsizetype before = duty.swaps().size();
        const QString today = QDate::currentDate().toString(u"dd/MM/yyyy"_qs);
        EscalaMedicaService other(server.baseUrl());
        awaitTask(other.addShiftChange(today, u"Marcos Teixeira Lobo"_qs, u"07h00-19h00"_qs,
                                       u"Roberto Almeida Fontes"_qs, u"Varena Centro"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(!duty.isLoading() && duty.swaps().size() == before + 1, TestWait::boundMs);

        home.reset();
        QVERIFY(!socket);
        server.stop();
    }
};

QTEST_MAIN(HomeControllerTest)
#include "test_home_controller.moc"
