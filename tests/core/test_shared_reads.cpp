// The reads two pages of the dashboard ask alike: asked once while the
// dashboard opens and handed to every asker (the reply or the failure, also
// to one that asks after it came), taken by a controller's first load only,
// and asked anew by everyone once the sharing ended.

#include "support/fake_backend.h"
#include "support/test_env.h"

#include "controllers/home/birthdays_controller.h"
#include "controllers/schedule/escala_view_controller.h"
#include "controllers/reference_data.h"
#include "controllers/shared_reads.h"

#include <QTest>

namespace {

const QString kSchedulesPath = QStringLiteral("/api/escala-medica/schedules/all");
const QString kSwapsPath = QStringLiteral("/api/escala-medica/shift-changes");
const QString kBirthdaysPath = QStringLiteral("/api/birthdays");
const QString kUnitsPath = QStringLiteral("/api/unidades");
const QByteArray kSchedules = R"({"z": {"id": 1, "title": "Unidade Zeta", "weekdays": ["Segunda-feira"],
                                        "timeSlots": ["08h00-13h00"]}})";
const QByteArray kSwaps = R"({"Março 2025": []})";

} // namespace

class SharedReadsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { TestStores::install(); }

    void twoPagesShareOneRequest_data()
    {
        QTest::addColumn<FakeReply>("schedules");
        QTest::addColumn<QString>("error");
        QTest::newRow("reply") << FakeReply::json(200, kSchedules) << QString();
        QTest::newRow("failure") << FakeReply::json(500, "{}")
                                 << u"Erro ao carregar dados: Erro 500: Falha ao carregar escalas."_qs;
    }
    void twoPagesShareOneRequest()
    {
        QFETCH(FakeReply, schedules);
        QFETCH(QString, error);
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", kSchedulesPath, schedules);
        backend.on("GET", kSwapsPath, FakeReply::json(200, kSwaps));
        SharedReads reads;
        EscalaViewController directory, section, late;
        for (EscalaViewController *view : {&directory, &section}) {
            view->shareFirstLoad(&reads);
            view->load();
        }
        QTRY_VERIFY(!directory.isLoading() && !section.isLoading());
        // One that asks after the reply came is handed it too.
        late.shareFirstLoad(&reads);
        late.load();
        QTRY_VERIFY(!late.isLoading());
        for (EscalaViewController *view : {&directory, &section, &late}) {
            QCOMPARE(view->message().value_or(QString()), error);
            QCOMPARE(view->schedules().size(), error.isEmpty() ? 1 : 0);
        }
        QCOMPARE(backend.requestCount("GET", kSchedulesPath), 1);
        QCOMPARE(backend.requestCount("GET", kSwapsPath), 1);
        QCOMPARE(reads.requestsSent(), 2);

        // A later load of the same page asks the backend itself.
        directory.load();
        QTRY_VERIFY(!directory.isLoading());
        QCOMPARE(backend.requestCount("GET", kSchedulesPath), 2);
        QCOMPARE(reads.requestsSent(), 2);
    }

    void onceClosedEveryAskGoesToTheBackend()
    {
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", kBirthdaysPath, FakeReply::json(200, "[]"));
        backend.on("GET", kUnitsPath, FakeReply::json(200, R"([{"id":4,"nome":"Varena Tijuca"}])"));
        SharedReads reads;
        BirthdaysController home(nullptr), hr(nullptr);
        home.shareFirstLoad(&reads);
        home.load();
        QTRY_VERIFY(!home.isLoading());
        reads.close();
        QVERIFY(!reads.isOpen());
        hr.shareFirstLoad(&reads);
        hr.load();
        QTRY_VERIFY(!hr.isLoading());
        QCOMPARE(backend.requestCount("GET", kBirthdaysPath), 2);

        // The units: two loaders asking while a shared read is under way get
        // one request, also when the holder goes before the reply.
        auto *open = new SharedReads;
        backend.hold("GET", kUnitsPath);
        ReferenceData first, second;
        first.shareFirstLoad(open);
        second.shareFirstLoad(open);
        first.reloadUnits();
        second.reloadUnits();
        QTRY_COMPARE(backend.requestCount("GET", kUnitsPath), 1);
        delete open;
        backend.release();
        QTRY_VERIFY(first.unitsState() == ReferenceData::State::Loaded
                    && second.unitsState() == ReferenceData::State::Loaded);
        QCOMPARE(backend.requestCount("GET", kUnitsPath), 1);
    }
};

QTEST_MAIN(SharedReadsTest)
#include "test_shared_reads.moc"
