// The time-slot editor's state without widgets: the time rule, the loads of
// the chosen unit (an overtaken one dropped), the deletion and the save with
// what each says.

#include "support/horario_records.h"
#include "support/signed_in.h"

#include "controllers/admin/horarios_admin_controller.h"

#include <nlohmann/json.hpp>

#include <QSignalSpy>
#include <QTest>

namespace {

using HorarioRecords::kPath;
using HorarioRecords::units;

// A reply to GET: an array with one slot. The save test cuts the brackets off to get the single
// object that POST and PUT answer with.
QByteArray slotReply(int id, int day, const char *start, const char *end)
{
    return QStringLiteral(R"([{"id":%1,"dia_semana":%2,"horario_inicio":"%3","horario_fim":"%4"}])")
        .arg(id)
        .arg(day)
        .arg(QLatin1String(start), QLatin1String(end))
        .toUtf8();
}

// Start and end as the controller stores them, in its order, so one comparison covers both content
// and order.
QStringList slotTexts(const QList<Horario> &horarios)
{
    QStringList out;
    for (const Horario &slot : horarios)
        out.append(slot.horarioInicio + QStringLiteral(" - ") + slot.horarioFim);
    return out;
}

// A controller on the fake backend, with what it said.
struct Editor : SignedInProfile {
    NetworkWatch network;
    // Null until open() has succeeded, as the controller is made only once the profile has
    // started.
    std::unique_ptr<HorariosAdminController> controller;
    QList<Feedback> messages;
    int saved = 0;

    // Makes the controller but loads nothing; a test first prepares its replies and then calls
    // start() on the controller, or leaves that out to see that no load happens.
    bool open(int unitCount)
    {
        if (!start())
            return false;
        controller = std::make_unique<HorariosAdminController>(units(unitCount));
        // The controller is also the context object, so both connections end with it.
        QObject::connect(controller.get(), &HorariosAdminController::feedback, controller.get(),
                         [this](const Feedback &message) { messages.append(message); });
        QObject::connect(controller.get(), &HorariosAdminController::horarioSaved, controller.get(),
                         [this] { ++saved; });
        return true;
    }
    int sent(const QByteArray &method) const
    {
        int n = 0;
        // The conditional binds more loosely than &&, so 1 is added only when method and path both
        // match.
        for (const RecordedRequest &r : backend.requests())
            n += r.method == method && r.path.startsWith(kPath) ? 1 : 0;
        return n;
    }
};

} // namespace

class HorariosAdminControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void timeOfDayFromText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QTime>>("time");
        QTest::newRow("HH:mm") << "07:05" << std::optional<QTime>(QTime(7, 5));
        // The seconds are dropped, not rounded: 08:00:59 stays 08:00.
        QTest::newRow("seconds ignored") << "08:00:59" << std::optional<QTime>(QTime(8, 0));
        // "8:3" is three minutes past eight, not half past.
        QTest::newRow("one digit") << "8:3" << std::optional<QTime>(QTime(8, 3));
        QTest::newRow("no colon") << "0800" << std::optional<QTime>();
        QTest::newRow("not numbers") << "oito:00" << std::optional<QTime>();
        // Both parts are numbers here, but 25 is no hour, so the result is empty as for unreadable
        // text.
        QTest::newRow("25 o'clock") << "25:00" << std::optional<QTime>();
        QTest::newRow("empty") << "" << std::optional<QTime>();
    }
    void timeOfDayFromText()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QTime>, time);
        QCOMPARE(HorariosAdmin::timeOfDayFromString(text), time);
    }

    void noUnitsAsksNothing()
    {
        Editor e;
        QVERIFY(e.open(0));
        e.controller->start();
        // Asked for directly as well, since a load without a chosen unit must not begin by either
        // way; Idle below shows that neither call left it loading.
        e.controller->fetchHorarios();
        QCOMPARE(e.controller->chosenIndex(), -1);
        QCOMPARE(e.controller->state(), HorariosAdminController::State::Idle);
        QCOMPARE(e.sent("GET"), 0);
    }

    // The first unit loads at the start; a unit chosen while it is on its
    // way replaces it, and the older reply, arriving last, changes nothing.
    // A failed load empties the slots and keeps the failure's text.
    void loadsFollowTheChosenUnit()
    {
        Editor e;
        QVERIFY(e.open(2));
        // The two units answer with different times, so the slots tell which reply was taken:
        // 07:00 for unit 10, 14:00 for the other.
        e.backend.on("GET", kPath, [](const RecordedRequest &r) {
            return r.query.queryItemValue("unidade_id") == u"10"_qs ? FakeReply::json(200, slotReply(1, 2, "07:00", "13:00"))
                                                                    : FakeReply::json(200, slotReply(2, 5, "14:00", "18:00"));
        });
        e.backend.hold("GET", kPath);
        e.controller->start();
        QCOMPARE(e.controller->chosenIndex(), 0);
        QCOMPARE(e.controller->state(), HorariosAdminController::State::Loading);
        e.controller->chooseUnit(1);
        // Both requests must be held before either is answered, or the replies could not be let go
        // in reverse order.
        QTRY_COMPARE(e.backend.heldCount(), 2);

        // Held replies are numbered from 0: 1 is the newer load's, and the overtaken one stays
        // behind as 0.
        e.backend.release(1);
        QTRY_COMPARE(e.controller->state(), HorariosAdminController::State::Loaded);
        QCOMPARE(slotTexts(e.controller->horarios()), QStringList{"14:00 - 18:00"});
        // Set up only after the newer load has finished, so it counts nothing but what the
        // overtaken reply causes.
        QSignalSpy changes(e.controller.get(), &HorariosAdminController::changed);
        e.backend.release(0);
        // Without this wait the count of 0 would hold simply because the old reply had not arrived
        // yet.
        QTRY_VERIFY(e.network.idle());
        QCOMPARE(changes.size(), 0);
        QCOMPARE(slotTexts(e.controller->horarios()), QStringList{"14:00 - 18:00"});
        QCOMPARE(HorariosAdmin::slotsOfDay(e.controller->horarios(), 5).size(), 1);

        e.backend.hold("GET", kPath, false);
        e.backend.on("GET", kPath, FakeReply::json(500, R"({"message":"x"})"));
        e.controller->fetchHorarios();
        QTRY_COMPARE(e.controller->state(), HorariosAdminController::State::Failed);
        QVERIFY(e.controller->horarios().isEmpty());
        QVERIFY2(e.controller->error().startsWith(u"Erro 500: Falha ao carregar horários."_qs),
                 qPrintable(e.controller->error()));
        // A failed load is told through the state and error(), not through feedback(), unlike a
        // failed deletion or save.
        QVERIFY(e.messages.isEmpty());
    }

    // A refused deletion says why and loads nothing; a taken one loads the
    // slots again and says nothing.
    void deletion()
    {
        Editor e;
        QVERIFY(e.open(1));
        e.backend.on("GET", kPath, FakeReply::json(200, slotReply(5, 3, "08:00", "12:00")));
        int status = 500;
        e.backend.on("DELETE", kPath + "/5", [&status](const RecordedRequest &) {
            return FakeReply::json(status, R"({"message":"em uso"})");
        });
        e.controller->start();
        QTRY_COMPARE(e.controller->state(), HorariosAdminController::State::Loaded);

        e.controller->deleteHorario(5);
        QTRY_COMPARE(e.messages.size(), 1);
        QCOMPARE(e.messages.constFirst(),
                 (Feedback{u"Erro: Erro 500: Falha ao excluir horário. Resposta: em uso"_qs, Feedback::Error}));
        // The one read is the load from start(); the refused deletion added none.
        QCOMPARE(e.sent("GET"), 1);

        status = 200;
        // Set before the deletion, because the reload follows as soon as the deletion is taken.
        e.backend.on("GET", kPath, FakeReply::json(200, "[]"));
        e.controller->deleteHorario(5);
        QTRY_COMPARE(e.sent("GET"), 2);
        QTRY_VERIFY(e.controller->horarios().isEmpty());
        QCOMPARE(e.messages.size(), 1);
    }

    // One save at a time: a second one while the first is on its way sends
    // nothing. A taken save says horarioSaved() and loads nothing; a refused
    // one says why.
    void savesOneAtATime()
    {
        Editor e;
        QVERIFY(e.open(1));
        int status = 201;
        e.backend.on("POST", kPath, [&status](const RecordedRequest &) {
            // mid(1) and chopped(1) take off the outer brackets, turning "[{...}]" into "{...}".
            return FakeReply::json(status, status == 201 ? slotReply(4, 6, "19:00", "23:00").mid(1).chopped(1)
                                                         : QByteArray(R"({"message":"Horário repetido."})"));
        });
        e.backend.on("PUT", kPath + "/9", FakeReply::json(200, slotReply(9, 4, "08:00", "13:00").mid(1).chopped(1)));
        QSignalSpy saving(e.controller.get(), &HorariosAdminController::savingChanged);
        e.backend.hold("POST", kPath);
        e.controller->saveHorario(std::nullopt, 10, 6, QTime(19, 0), QTime(23, 0));
        QVERIFY(e.controller->isSaving());
        // Sent while the first save is held; its different day and times would show in the
        // recorded body if it went out.
        e.controller->saveHorario(std::nullopt, 10, 1, QTime(7, 0), QTime(8, 0));
        QTRY_COMPARE(e.backend.heldCount(), 1);
        e.backend.release();
        QTRY_COMPARE(e.saved, 1);
        QVERIFY(!e.controller->isSaving());
        // One change to saving and one back: the ignored second save signalled nothing.
        QCOMPARE(saving.size(), 2);
        QCOMPARE(e.sent("POST"), 1);
        // The keys in the backend's table order.
        QCOMPARE(e.backend.lastRequest().body,
                 QByteArray(R"({"unidade_id":10,"dia_semana":6,"horario_inicio":"19:00","horario_fim":"23:00"})"));

        e.backend.hold("POST", kPath, false);
        status = 500;
        e.controller->saveHorario(std::nullopt, 10, 6, QTime(19, 0), QTime(23, 0));
        QTRY_COMPARE(e.messages.size(), 1);
        QCOMPARE(e.messages.constFirst(),
                 (Feedback{u"Erro ao salvar: Erro 500: Falha ao criar horário. Resposta: Horário repetido."_qs,
                           Feedback::Error}));
        QCOMPARE(e.saved, 1);
        QVERIFY(!e.controller->isSaving());

        // With an id the save is a PUT to that slot's path; with nullopt, as above, it is a POST.
        e.controller->saveHorario(9, 10, 4, QTime(8, 0), QTime(13, 0));
        QTRY_COMPARE(e.saved, 2);
        QCOMPARE(e.backend.lastRequest().method, QByteArray("PUT"));
        QCOMPARE(e.backend.lastRequest().path, kPath + "/9");
        // start() was never called and two saves succeeded, so the controller does not reload
        // after a save; whoever hears horarioSaved() has to ask for it.
        QCOMPARE(e.sent("GET"), 0);
    }

    // Dropped while on its way (its form closed): the answer says nothing,
    // and another save may start at once.
    void droppedSaveSaysNothing()
    {
        Editor e;
        QVERIFY(e.open(1));
        e.backend.on("POST", kPath, FakeReply::json(500, R"({"message":"Horário repetido."})"));
        e.backend.hold("POST", kPath);
        e.controller->saveHorario(std::nullopt, 10, 6, QTime(19, 0), QTime(23, 0));
        e.controller->dropSave();
        QVERIFY(!e.controller->isSaving());
        e.controller->saveHorario(std::nullopt, 10, 2, QTime(7, 0), QTime(9, 0));
        QVERIFY(e.controller->isSaving());
        // Dropping does not take the request back: the backend still holds both.
        QTRY_COMPARE(e.backend.heldCount(), 2);
        // The second request stays held, so the network cannot become idle; counting one more
        // finished answer is the way to know that the first has arrived.
        const int answered = e.network.finished();
        e.backend.release(0);
        QTRY_COMPARE(e.network.finished(), answered + 1);
        QVERIFY(e.messages.isEmpty());
        // The dropped save's answer must not clear the flag that now belongs to the second save.
        QVERIFY(e.controller->isSaving());
        // The second save's reply moved up to 0 when the first was let go. It carries the same
        // refusal, so the single message shows that only the second was heard.
        e.backend.release(0);
        QTRY_COMPARE(e.messages.size(), 1);
        QVERIFY(!e.controller->isSaving());
        QCOMPARE(e.saved, 0);
    }
};

QTEST_MAIN(HorariosAdminControllerTest)
#include "test_horarios_admin_controller.moc"
