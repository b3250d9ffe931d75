// The read-only schedule's data without widgets: the schedules and the swap
// records read together, a failure in the form shown, and only the latest
// load landing.

#include "support/fake_backend.h"
#include "support/network_watch.h"
#include "support/test_env.h"

#include "controllers/schedule/escala_view_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kSchedulesPath = QStringLiteral("/api/escala-medica/schedules/all");
const QString kSwapsPath = QStringLiteral("/api/escala-medica/shift-changes");
// One unit, so a load that lands gives schedules().size() 1, while the body "{}" used further down
// gives 0.
const QByteArray kSchedules = R"({"z": {"id": 1, "title": "Unidade Zeta", "weekdays": ["Segunda-feira"],
                                        "timeSlots": ["08h00-13h00"]}})";
// The month key alone, with an empty list, has to make shiftChanges() non-empty.
const QByteArray kSwaps = R"({"Março 2025": []})";

} // namespace

class EscalaViewControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void loadOutcomes_data()
    {
        QTest::addColumn<FakeReply>("schedules");
        QTest::addColumn<FakeReply>("swaps");
        QTest::addColumn<QString>("error");   // empty when both came
        QTest::newRow("both") << FakeReply::json(200, kSchedules) << FakeReply::json(200, kSwaps) << QString();
        QTest::newRow("schedules refused") << FakeReply::json(500, "{}") << FakeReply::json(200, kSwaps)
                                           << u"Erro ao carregar dados: Erro 500: Falha ao carregar escalas."_qs;
        QTest::newRow("swap records refused")
            << FakeReply::json(200, kSchedules) << FakeReply::json(503, "{}")
            << u"Erro ao carregar dados: Erro 503: Falha ao carregar trocas de plantão."_qs;
    }
    void loadOutcomes()
    {
        QFETCH(FakeReply, schedules);
        QFETCH(FakeReply, swaps);
        QFETCH(QString, error);
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", kSchedulesPath, schedules);
        backend.on("GET", kSwapsPath, swaps);
        EscalaViewController view;
        QVERIFY(view.isLoading());
        // The spy has to be connected before load(), which emits its first signal before
        // returning.
        QSignalSpy changed(&view, &EscalaViewController::changed);
        view.load();
        QCOMPARE(changed.size(), 1);   // loading
        QTRY_VERIFY(!view.isLoading());
        // One signal for the start and one for the end: the two replies must not be announced
        // separately.
        QCOMPARE(changed.size(), 2);
        QCOMPARE(view.message().value_or(QString()), error);
        // One refusal is enough to leave both lists empty, even though the other request was
        // answered with 200.
        QCOMPARE(view.schedules().isEmpty(), !error.isEmpty());
        QCOMPARE(view.shiftChanges().isEmpty(), !error.isEmpty());
        QCOMPARE(backend.requestCount("GET", kSchedulesPath), 1);
        QCOMPARE(backend.requestCount("GET", kSwapsPath), 1);
    }

    // A load overtaken by a later one changes nothing, and a failed load
    // keeps the data of the one before.
    void onlyTheLatestLoadLands()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        NetworkWatch network;
        backend.on("GET", kSwapsPath, FakeReply::json(200, kSwaps));
        backend.on("GET", kSchedulesPath, FakeReply::json(200, kSchedules));
        EscalaViewController view;
        view.load();
        QTRY_VERIFY(!view.isLoading());
        QCOMPARE(view.schedules().size(), 1);

        // The older load is refused, the newer one brings no unit; the newer
        // reply comes first.
        backend.hold("GET", kSchedulesPath);
        backend.on("GET", kSchedulesPath, FakeReply::json(500, "{}"));
        view.load();
        // The first request has to be in before the reply is replaced below, or both loads could
        // be answered with "{}".
        QTRY_COMPARE(backend.heldCount(), 1);
        backend.on("GET", kSchedulesPath, FakeReply::json(200, "{}"));
        view.load();
        QTRY_COMPARE(backend.heldCount(), 2);
        // Held requests are numbered by arrival: 1 is the newer load, 0 the older one.
        backend.release(1);
        QTRY_VERIFY(!view.isLoading());
        backend.release(0);
        // isLoading() is already false here, so only the idle network tells that the older reply
        // has been dealt with.
        QTRY_VERIFY(network.idle());
        // Empty means the newer "{}" replaced the one unit; no message means the late 500 was
        // dropped.
        QVERIFY(view.schedules().isEmpty());
        QVERIFY(!view.message());

        // Holding ends, and a good load brings the one unit back, so that the failure after it has
        // data to keep.
        backend.hold("GET", kSchedulesPath, false);
        backend.on("GET", kSchedulesPath, FakeReply::json(200, kSchedules));
        view.load();
        QTRY_VERIFY(!view.isLoading());
        backend.on("GET", kSchedulesPath, FakeReply::json(500, "{}"));
        view.load();
        QTRY_VERIFY(!view.isLoading());
        // Unlike a failed first load, this one sets the message and leaves the earlier unit in
        // place.
        QVERIFY(view.message());
        QCOMPARE(view.schedules().size(), 1);
    }
};

// The controller needs no widgets, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(EscalaViewControllerTest)
#include "test_escala_view_controller.moc"
