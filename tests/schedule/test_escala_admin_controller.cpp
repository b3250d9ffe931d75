/*
 * Exercises the editing of medical schedules in three layers: the rules applied to a ScheduleSet,
 * the shared doctor and unit lists, and the controller talking to a fake HTTP backend. Controller
 * tests go through Editor, whose open() has to succeed before anything else is used. They then
 * change or hold a reply, trigger an action, let the network settle, and compare the logged
 * signals, the request counts and the set with the fixture. A move shows before its reply, the
 * other edits change the set after acceptance, and a newer load outdates an older one.
 */
#include "support/await_task.h"
#include "support/escala_fixture.h"
#include "support/fake_backend.h"
#include "support/network_watch.h"
#include "support/test_env.h"

#include "controllers/schedule/escala_admin_controller.h"
#include "controllers/schedule/escala_admin_logic.h"
#include "controllers/reference_data.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>

using namespace EscalaFixture;

namespace {

// Tests using this refusal compare the start of the message, up to "Erro 500: ", so the text that
// follows it is not pinned.
const FakeReply kRefused = FakeReply::json(500, R"({"message": "falhou"})");
const QString kAna = QStringLiteral("Ana Beatriz Souza Lima");
const QString kBruno = QStringLiteral("Bruno Dias");
const QString kCarla = QStringLiteral("Carla Mendes");

// Keeps the cell's order and repeated names, which the move tests depend on. The unit must exist
// in the set. The slot is a text key: kMonday is passed here as a slot, with the weekday given
// separately as a number.
QStringList namesAt(const ScheduleSet &set, int unit, int day, const QString &slot)
{
    QStringList out;
    for (const DoctorEntry &entry : EscalaAdmin::unitById(set, unit)->doctorsAt(day, slot))
        out.append(entry.name);
    return out;
}

// The week is the week of the month and the day is 6 or 7. A missing row or a unit without a
// weekend schedule gives an empty list, but the unit itself must exist.
QStringList weekendNames(const ScheduleSet &set, int unit, int week, int day)
{
    QStringList out;
    for (const DoctorEntry &entry : EscalaAdmin::weekendDoctors(*EscalaAdmin::unitById(set, unit), week, day))
        out.append(entry.name);
    return out;
}

// A controller against the fixture backend, loaded once.
struct Editor {
    // Members are destroyed in reverse order, so the controller goes before the network watch, the
    // backend and the stores it was working with.
    TestStores stores = TestStores::install();
    FakeBackend backend;
    NetworkWatch network;
    std::unique_ptr<EscalaAdminController> controller;
    // The signals in the order they came: "changed", "loadStarted <n>",
    // "plain <text>" (a plain message), "error <text>".
    QStringList events;

    // Returns false when the backend does not start or the first load brings no set, so callers
    // wrap it in QVERIFY. The adjust hook runs after the default replies are in place and before
    // the first request, which lets it override them.
    bool open(const std::function<void(FakeBackend &)> &adjust = {})
    {
        if (!backend.start())
            return false;
        serve(backend);
        if (adjust)
            adjust(backend);
        controller = std::make_unique<EscalaAdminController>();
        // Connected before load(), otherwise the first "changed" and "loadStarted 1" would be
        // missing from the log. The connections last as long as the controller, so nothing more is
        // logged once it is reset.
        QObject::connect(controller.get(), &EscalaAdminController::changed, [this] { events << QStringLiteral("changed"); });
        QObject::connect(controller.get(), &EscalaAdminController::loadStarted,
                         [this](int n) { events << QStringLiteral("loadStarted %1").arg(n); });
        QObject::connect(controller.get(), &EscalaAdminController::feedback, [this](const Feedback &message) {
            // Any kind other than Plain or Error fails the test, and QVERIFY then leaves the
            // lambda before the message is logged.
            const bool plain = message.kind == Feedback::Plain;
            QVERIFY(plain || message.kind == Feedback::Error);
            events << (plain ? QStringLiteral("plain ") : QStringLiteral("error ")) + message.text;
        });
        controller->load();
        // The wait has to come first: the set is there once the reply has been handled.
        return idle() && controller->schedules().has_value();
    }
    // Every reply has been read and acted on, also those of the requests it led to.
    bool idle() { return network.settle(TestWait::boundMs); }
    // Counts from the start of the backend, so the load made by open() is included: after open()
    // the schedules path stands at 1. The path must match in full.
    int count(const QByteArray &method, const QString &path) const
    {
        int n = 0;
        for (const RecordedRequest &r : backend.requests())
            n += r.method == method && r.path == path;
        return n;
    }
    // Valid once open() has returned true, because the optional is dereferenced here without a
    // test.
    const ScheduleSet &set() const { return *controller->schedules(); }
};

} // namespace

// There is no init or cleanup; tests that need a backend build their own, so request counts and
// load numbers start afresh in each row.
class EscalaAdminControllerTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ------------------------------------------------------------ rules

    void localMove_data()
    {
        QTest::addColumn<DoctorDragData>("drag");
        QTest::addColumn<int>("unit");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("source");   // the source cell afterwards
        QTest::addColumn<QStringList>("target");   // the target cell afterwards

        // A false result means that the set was left alone; moveDoctor on the same cell likewise
        // emits nothing.
        QTest::newRow("same cell: nothing") << dragOf(1, 1, kMonday, kAna) << 1 << 1 << kMonday << false
                                            << QStringList{kAna, kBruno} << QStringList{kAna, kBruno};
        QTest::newRow("same unit, new cell") << dragOf(1, 1, kMonday, kAna) << 1 << 3 << kMonday << true
                                             << QStringList{kBruno} << QStringList{kAna};
        // Carla was alone in the cell, so the source ends up as an empty list.
        QTest::newRow("other unit") << dragOf(1, 2, kMonday, kCarla) << 2 << 5 << kMonday << true << QStringList{}
                                    << QStringList{kCarla};
        // The row above shows that cell (1, 2) holds Carla alone, so nothing leaves it here. Bruno
        // is still appended to the target, which already has him: the move does not look for
        // duplicates.
        QTest::newRow("name already in target: shown twice")
            << dragOf(1, 2, kMonday, kBruno) << 1 << 1 << kMonday << true << QStringList{kCarla}
            << QStringList{kAna, kBruno, kBruno};
        // Day 6 with a weekend slot names a chip from the weekend table. It is added to the
        // weekday cell like a copy, and the source column is not compared for this row.
        QTest::newRow("weekend chip: nothing leaves") << dragOf(1, 6, QStringLiteral("weekend_sat_1"), QStringLiteral("Rita Maria Alves"))
                                                      << 1 << 2 << kMonday << true << QStringList{}
                                                      << QStringList{kCarla, QStringLiteral("Rita Maria Alves")};
    }
    void localMove()
    {
        QFETCH(DoctorDragData, drag);
        QFETCH(int, unit);
        QFETCH(int, day);
        QFETCH(QString, slot);
        QFETCH(bool, changed);
        QFETCH(QStringList, source);
        QFETCH(QStringList, target);

        // A fresh set for each row, because applyLocalMove changes it in place.
        ScheduleSet set = fixtureSet();
        QCOMPARE(EscalaAdmin::applyLocalMove(set, drag, unit, day, slot), changed);
        if (drag.dayOfWeek <= 5)
            QCOMPARE(namesAt(set, drag.unitId, drag.dayOfWeek, drag.timeSlot), source);
        QCOMPARE(namesAt(set, unit, day, slot), target);
        // A target that had no cell under this key must have one after the move.
        QVERIFY(EscalaAdmin::unitById(set, unit)->schedule.contains(UnitSchedule::cellKey(day, slot)));
    }

    void localMoveKeepsTheEntry()
    {
        // Two Ana entries in the source both leave; the dragged entry arrives
        // with its hours, note and reference.
        ScheduleSet set = fixtureSet();
        // This points into the set, so the checks after the move see its result without another
        // lookup.
        UnitSchedule *centro = EscalaAdmin::unitById(set, 1);
        // The twin has just its name in common with the fixture's entry, so removal has to go by
        // name. The cell goes from Ana, Bruno, Ana to Bruno alone.
        DoctorEntry twin;
        twin.name = kAna;
        centro->schedule[UnitSchedule::cellKey(1, kMonday)].append(twin);
        DoctorDragData drag;
        drag.unitId = 1;
        drag.dayOfWeek = 1;
        drag.timeSlot = kMonday;
        // Copied before the move, since the source cell loses the entry that the target is later
        // compared with.
        drag.doctor = centro->doctorsAt(1, kMonday).first();
        QVERIFY(EscalaAdmin::applyLocalMove(set, drag, 2, 1, kMonday));
        QCOMPARE(centro->doctorsAt(1, kMonday).size(), 1);
        QCOMPARE(EscalaAdmin::unitById(set, 2)->doctorsAt(1, kMonday), QList<DoctorEntry>{drag.doctor});
        // The drag must survive encoding and decoding with every compared field intact; decoding
        // gives an optional because its input may not be a drag.
        QCOMPARE(EscalaAdmin::decodeDrag(EscalaAdmin::encodeDrag(drag)), std::optional<DoctorDragData>(drag));
    }

    void offeredWeeks_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QList<int>>("offered");
        // The single label "-" is the test's own sign for a unit with no weekend schedule at all,
        // which leaves all five weeks on offer.
        QTest::newRow("no weekend schedule") << QStringList{QStringLiteral("-")} << QList<int>{1, 2, 3, 4, 5};
        // Weeks 1 and 3 are taken, so 2, 4 and 5 remain, in ascending order.
        QTest::newRow("1º and 3º") << QStringList{QStringLiteral("1º"), QStringLiteral("3º")} << QList<int>{2, 4, 5};
        QTest::newRow("all five") << QStringList{QStringLiteral("1º"), QStringLiteral("2º"), QStringLiteral("3º"),
                                                 QStringLiteral("4º"), QStringLiteral("5º")}
                                  << QList<int>{};
        // "2ºA" must not count as week 2: a label that merely begins with a number takes no week.
        QTest::newRow("labels that are no number take nothing")
            << QStringList{QStringLiteral("Extra"), QStringLiteral("2ºA"), QStringLiteral("")} << QList<int>{1, 2, 3, 4, 5};
    }
    void offeredWeeks()
    {
        QFETCH(QStringList, labels);
        QFETCH(QList<int>, offered);
        std::optional<WeekendSchedule> weekend;
        // Keeps an absent schedule apart from one that has rows. Each row gets a label and two
        // empty doctor lists, so a week counts as taken even when nobody works in it.
        if (labels != QStringList{QStringLiteral("-")}) {
            weekend.emplace();
            for (const QString &label : labels)
                weekend->rows.append({WeekendCell(label), WeekendCell(QList<DoctorEntry>{}), WeekendCell(QList<DoctorEntry>{})});
        }
        QCOMPARE(EscalaAdmin::offeredWeeks(weekend), offered);
    }

    void weekendDoctorsOfARow()
    {
        const ScheduleSet set = fixtureSet();
        QCOMPARE(weekendNames(set, 1, 1, 6), QStringList{QStringLiteral("Rita Maria Alves")});
        // Week 3 has Bruno on Sunday and nobody on Saturday, so the next check meets an existing
        // row with an empty cell, unlike the two after it.
        QCOMPARE(weekendNames(set, 1, 3, 7), QStringList{kBruno});
        QCOMPARE(weekendNames(set, 1, 3, 6), QStringList{});
        QCOMPARE(weekendNames(set, 1, 2, 6), QStringList{});   // no such row
        QCOMPARE(weekendNames(set, 2, 1, 6), QStringList{});   // no weekend schedule
    }

    // ------------------------------------------------------- shared lists

    // A reload replaces the load under way: whatever order the replies come
    // in, only the newest one is kept and announced.
    void newestListLoadWins()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/api/medicos", FakeReply::json(200, kDoctors));
        ReferenceData lists;
        QSignalSpy settled(&lists, &ReferenceData::doctorsSettled);
        QCOMPARE(lists.doctorsState(), ReferenceData::State::Idle);
        // QCoro tasks start running when called, so both requests are under way before either is
        // awaited. That overlap is what the test needs.
        QCoro::Task<> first = lists.reloadDoctors();
        QCoro::Task<> second = lists.reloadDoctors();
        QCOMPARE(lists.doctorsState(), ReferenceData::State::Loading);
        // The outdated task must finish as well; dropping its result may not leave a caller
        // waiting.
        awaitTask(std::move(first));
        awaitTask(std::move(second));
        // The first request is still answered, since two reach the backend. What is suppressed is
        // its effect: doctorsSettled comes once, not twice.
        QCOMPARE(backend.requests().size(), 2);
        QCOMPARE(lists.doctorsState(), ReferenceData::State::Loaded);
        QCOMPARE(lists.doctors().size(), 3);
        QCOMPARE(settled.size(), 1);
    }

    void failedListLoad_data()
    {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << kRefused << QStringLiteral("Erro 500: ");
        // The dropped connection has no status to report, so its expected text differs in form
        // from the refusal's.
        QTest::newRow("no connection") << FakeReply::drop()
                                       << QStringLiteral("ApiException: Erro de conexão. Verifique sua internet ou a URL da API.");
    }
    void failedListLoad()
    {
        QFETCH(FakeReply, reply);
        QFETCH(QString, error);
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        backend.on("GET", "/api/unidades", FakeReply::json(200, kUnits));
        ReferenceData lists;
        // A successful load first gives the list two units to lose; otherwise the empty list
        // checked later would prove nothing.
        awaitTask(lists.reloadUnits());
        QCOMPARE(lists.units().size(), 2);
        // A failed reload empties the list and keeps the failure's text.
        backend.on("GET", "/api/unidades", reply);
        // Created after the first load, so the single signal counted belongs to the failed one.
        QSignalSpy settled(&lists, &ReferenceData::unitsSettled);
        awaitTask(lists.reloadUnits());
        QCOMPARE(settled.size(), 1);
        QCOMPARE(lists.unitsState(), ReferenceData::State::Failed);
        QVERIFY(lists.units().isEmpty());
        QVERIFY2(lists.unitsError().startsWith(error), qPrintable(lists.unitsError()));
        // Doctors and units keep separate states: a failure in one leaves the other idle.
        QCOMPARE(lists.doctorsState(), ReferenceData::State::Idle);
    }

    // ---------------------------------------------------------- loading

    void loadAsksForSchedulesDoctorsAndUnits()
    {
        Editor e;
        QVERIFY(e.open());
        QVERIFY(!e.controller->isLoading());
        QCOMPARE(e.set(), fixtureSet());
        QStringList paths;
        for (const RecordedRequest &r : e.backend.requests())
            paths << r.path;
        // The three requests may reach the backend in any order, so the paths are sorted before
        // comparing.
        paths.sort();
        QCOMPARE(paths, (QStringList{QStringLiteral("/api/escala-medica/schedules/all"), QStringLiteral("/api/medicos"),
                                     QStringLiteral("/api/unidades")}));
        // A load announces itself with "changed" and its number, then sends one more "changed" for
        // the schedules. The doctor and unit lists add nothing to this log.
        QCOMPARE(e.events, (QStringList{QStringLiteral("changed"), QStringLiteral("loadStarted 1"), QStringLiteral("changed")}));
        // Both lists are polled because their loading state is kept apart from the controller's
        // isLoading().
        QTRY_VERIFY(e.controller->references()->doctorsState() == ReferenceData::State::Loaded &&
                    e.controller->references()->unitsState() == ReferenceData::State::Loaded);
    }

    void newerLoadDropsTheOlderReply()
    {
        Editor e;
        QVERIFY(e.open());
        e.events.clear();
        e.backend.hold("GET", kSchedulesPath);
        e.controller->load();
        // Waiting for the first request to be held before starting the second fixes the order:
        // index 0 is the older load and index 1 the newer.
        QTRY_COMPARE(e.backend.heldCount(), 1);
        e.controller->load();
        QTRY_COMPARE(e.backend.heldCount(), 2);
        // The newer reply first, then the older one, which changes nothing.
        e.backend.release(1);
        QTRY_VERIFY(!e.controller->isLoading());
        e.backend.release(0);
        QVERIFY(e.idle());
        // One request from open() and two from this test: the older one is neither cancelled nor
        // repeated.
        QCOMPARE(e.count("GET", kSchedulesPath), 3);
        QVERIFY(!e.controller->isLoading());
        // One redraw for the reply that was kept.
        QCOMPARE(e.events, (QStringList{QStringLiteral("changed"), QStringLiteral("loadStarted 2"),
                                        QStringLiteral("changed"), QStringLiteral("loadStarted 3"),
                                        QStringLiteral("changed")}));
    }

    void failedLoadKeepsTheSet()
    {
        Editor e;
        QVERIFY(e.open());
        e.backend.on("GET", kSchedulesPath, FakeReply::json(500, "{}"));
        e.events.clear();
        e.controller->load();
        QVERIFY(e.idle());
        // The loading state must end on failure too, while the set from the earlier load remains
        // on display.
        QVERIFY(!e.controller->isLoading());
        QCOMPARE(e.set(), fixtureSet());
        QCOMPARE(e.events.last(), QStringLiteral("plain Erro ao carregar escalas: Erro 500: Falha ao carregar escalas."));
    }

    // The controller goes with its screen: replies that arrive afterwards
    // are dropped without touching it.
    void repliesAfterTheControllerWentAreDropped()
    {
        Editor e;
        QVERIFY(e.open());
        // The save is set up to be refused because a refusal would log an error if the reply still
        // reached the controller.
        e.backend.on("PUT", kCellPath, kRefused);
        e.backend.hold("GET", kSchedulesPath);
        e.backend.hold("PUT", kCellPath);
        e.events.clear();
        e.controller->load();
        e.controller->saveWeeklyCell(1, 3, kMonday, Json::array());
        // Both requests must be waiting at the backend before the controller is destroyed, or the
        // test would not cover a late reply.
        QTRY_COMPARE(e.backend.heldCount(), 2);
        e.controller.reset();
        e.backend.release();
        e.backend.release();
        QVERIFY(e.idle());
        // Both entries come from the load, before the reset. The save logs nothing while its reply
        // is outstanding.
        QCOMPARE(e.events, (QStringList{QStringLiteral("changed"), QStringLiteral("loadStarted 2")}));
    }

    // ------------------------------------------------------------ moves

    void moveIsShownAtOnceAndKeptWhenTaken()
    {
        Editor e;
        QVERIFY(e.open());
        e.events.clear();
        // Dropped on its own cell: no signal, and no request either, as the single POST counted
        // below belongs to the next move.
        e.controller->moveDoctor(dragOf(1, 1, kMonday, kAna), 1, 1, kMonday);
        QVERIFY(e.events.isEmpty());

        // The check that follows runs before control returns to the event loop, so the change it
        // sees cannot come from a reply.
        e.controller->moveDoctor(dragOf(1, 1, kMonday, kAna), 2, 4, kMonday);
        // Applied before any reply.
        QCOMPARE(e.events, QStringList{QStringLiteral("changed")});
        QCOMPARE(namesAt(e.set(), 2, 4, kMonday), QStringList{kAna});
        QVERIFY(e.idle());
        QCOMPARE(e.count("POST", kMovePath), 1);
        // An accepted move needs no reload and no second redraw: the schedules were fetched once,
        // by open().
        QCOMPARE(e.count("GET", kSchedulesPath), 1);
        QCOMPARE(e.events, QStringList{QStringLiteral("changed")});
        QCOMPARE(namesAt(e.set(), 1, 1, kMonday), QStringList{kBruno});
    }

    void refusedMoveReloadsThenTells()
    {
        Editor e;
        QVERIFY(e.open());
        e.backend.on("POST", kMovePath, FakeReply::json(409, R"({"message": "O médico já está no plantão de destino."})"));
        // Holding the reload keeps the controller in its loading state long enough to be checked
        // after the message.
        e.backend.hold("GET", kSchedulesPath);
        e.events.clear();
        e.controller->moveDoctor(dragOf(1, 1, kMonday, kAna), 1, 2, kMonday);
        // The reload is under way before the message.
        QTRY_COMPARE(e.events.size(), 4);
        QVERIFY(e.controller->isLoading());
        // The first "changed" is the move itself; the second and "loadStarted 2" belong to the
        // reload, and the message comes last.
        QCOMPARE(e.events, (QStringList{QStringLiteral("changed"), QStringLiteral("changed"), QStringLiteral("loadStarted 2"),
                                        QStringLiteral("plain Erro ao mover médico: Erro 409: O médico já está no plantão de destino.")}));
        QTRY_COMPARE(e.backend.heldCount(), 1);
        e.backend.release();
        QTRY_VERIFY(!e.controller->isLoading());
        // The set matches the fixture again once the reload's reply is in, so Ana is back in her
        // old cell.
        QCOMPARE(e.set(), fixtureSet());
    }

    // ---------------------------------------------------------- changes

    // The changes whose dialog has closed: what each does to the set when
    // taken, and that a refusal is told in its own words and changes nothing.
    void changes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("success");   // the plain message, if any
        // False means that the accepted change is patched into the set already held; true means
        // that the schedules are fetched again.
        QTest::addColumn<bool>("reloads");

        QTest::newRow("cell save") << u"save"_qs << QByteArray("PUT") << kCellPath
                                   << u"Erro ao salvar plantão: "_qs << QString() << false;
        QTest::newRow("cell emptying") << u"empty"_qs << QByteArray("DELETE") << kCellPath
                                       << u"Erro ao remover plantão: "_qs << u"Plantão removido com sucesso!"_qs << false;
        QTest::newRow("batch") << u"batch"_qs << QByteArray("POST") << kBatchPath
                               << u"Erro ao adicionar plantões em lote: "_qs << QString() << true;
        QTest::newRow("weekend add") << u"weekendAdd"_qs << QByteArray("POST") << kWeekendPath
                                     << u"Erro ao adicionar fim de semana: "_qs << QString() << true;
        QTest::newRow("weekend edit") << u"weekendEdit"_qs << QByteArray("PUT") << kWeekendPath
                                      << u"Erro ao salvar fim de semana: "_qs << QString() << false;
        // The delete names its unit and week in the path, unlike the weekend edit, which uses the
        // bare path.
        QTest::newRow("weekend delete") << u"weekendDelete"_qs << QByteArray("DELETE") << kWeekendPath + u"/1/1"_qs
                                        << u"Erro ao remover fim de semana: "_qs
                                        << u"Fim de semana removido com sucesso!"_qs << false;
    }
    void changes()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, refusal);
        QFETCH(QString, success);
        QFETCH(bool, reloads);

        const Json carla = Json::parse(R"([{"name": "Carla Mendes", "HorarioInicioFim": "", "notes": "", "horarioId": null}])");
        // Called once for the refusal and once for the success with the same arguments, so the two
        // outcomes differ by the reply alone. The last branch takes the weekend delete.
        auto run = [&](EscalaAdminController *c) {
            if (action == QLatin1String("save"))
                c->saveWeeklyCell(1, 3, kMonday, carla);
            else if (action == QLatin1String("empty"))
                c->emptyWeeklyCell(1, 1, kMonday);
            else if (action == QLatin1String("batch"))
                c->addBatch(Json::parse(R"({"doctor_ids": [1], "unit_ids": [1], "days_of_week": [1], "time_slots": ["07h00-12h00"]})"));
            else if (action == QLatin1String("weekendAdd"))
                c->addWeekendRow(1, Json{{"week_of_month", 2}, {"saturday_doctors", carla}});
            else if (action == QLatin1String("weekendEdit"))
                c->saveWeekendCell(1, 7, 3, carla);
            else
                c->deleteWeekendRow(1, 1);
        };

        Editor e;
        QVERIFY(e.open());
        e.backend.on(method, path, kRefused);
        e.events.clear();
        run(e.controller.get());
        QVERIFY(e.idle());
        // One error and no "changed": unlike a move, these edits are not shown before they are
        // accepted, so a refusal has nothing to undo or reload.
        QCOMPARE(e.events.size(), 1);
        QVERIFY2(e.events.first().startsWith(QStringLiteral("error ") + refusal + QStringLiteral("Erro 500: ")),
                 qPrintable(e.events.first()));
        QCOMPARE(e.set(), fixtureSet());
        QCOMPARE(e.count("GET", kSchedulesPath), 1);

        // Puts the accepting replies back in place of the refusal.
        serve(e.backend);
        e.events.clear();
        run(e.controller.get());
        QVERIFY(e.idle());
        // The refused attempt and the accepted one make two, so neither was sent twice.
        QCOMPARE(e.count(method, path), 2);
        // The backend serves the same schedules as before, so for these actions the evidence is
        // the second fetch and its events, not a changed set.
        if (reloads) {
            QCOMPARE(e.count("GET", kSchedulesPath), 2);
            QCOMPARE(e.events, (QStringList{QStringLiteral("changed"), QStringLiteral("loadStarted 2"),
                                            QStringLiteral("changed")}));
            return;
        }
        QCOMPARE(e.count("GET", kSchedulesPath), 1);
        QStringList expected{QStringLiteral("changed")};
        if (!success.isEmpty())
            expected << QStringLiteral("plain ") + success;
        QCOMPARE(e.events, expected);
        // The expected set is built by applying the edit to a fresh fixture, then compared whole,
        // so a change to any other cell would fail too.
        ScheduleSet patched = fixtureSet();
        UnitSchedule *centro = EscalaAdmin::unitById(patched, 1);
        // An emptied cell keeps its key with an empty list. For the weekend edit the order of the
        // numbers differs: saveWeekendCell takes day 7 before week 3, replaceWeekendCell week
        // before day. Both are ints, so a swap would compile.
        if (action == QLatin1String("save"))
            centro->schedule.insert(UnitSchedule::cellKey(3, kMonday), EscalaAdmin::doctorsFromJson(carla));
        else if (action == QLatin1String("empty"))
            centro->schedule.insert(UnitSchedule::cellKey(1, kMonday), {});
        else if (action == QLatin1String("weekendEdit"))
            QVERIFY(EscalaAdmin::replaceWeekendCell(*centro, 3, 7, EscalaAdmin::doctorsFromJson(carla)));
        else
            QCOMPARE(EscalaAdmin::removeWeekendRows(*centro, 1), 1);
        QCOMPARE(e.set(), patched);
    }

    void weekendRowWithoutAWeekSendsNothing()
    {
        Editor e;
        QVERIFY(e.open());
        // A null week and a missing one are handled alike: the row is not sent, and idle() then
        // confirms that nothing is pending before the count.
        e.controller->addWeekendRow(1, Json{{"week_of_month", nullptr}});
        e.controller->addWeekendRow(1, Json::object());
        QVERIFY(e.idle());
        QCOMPARE(e.count("POST", kWeekendPath), 0);
    }
};

// Runs with a QCoreApplication, which gives the event loop the requests need without a display.
QTEST_GUILESS_MAIN(EscalaAdminControllerTest)
#include "test_escala_admin_controller.moc"
