// The checklist's rules without widgets: the overlay of the saved state, the
// order of the days, the undo of a failed latest write, loads that overtake
// each other, and items without an id.

#include "support/signed_in.h"

#include "controllers/schedule/schedule_confirmation_controller.h"
#include "providers/user_profile_provider.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kBase = QStringLiteral("/api/schedule-confirmation");
const QString kMonday = QStringLiteral("SEGUNDA-FEIRA");

const QByteArray kItems = R"({"SEGUNDA-FEIRA":[{"id":11,"item_title":"Conferir agenda"},)"
                          R"({"id":12,"item_title":"Ligar para pacientes"}]})";

ChecklistSet set(const QByteArray &json) { return ChecklistSet::fromJson(Json::parse(json.toStdString())); }

// A signed-in user and a controller whose first load has ended.
struct Fixture : SignedInProfile {
    std::unique_ptr<ScheduleConfirmationController> controller;
    QList<Feedback> messages;

    bool start(const QByteArray &items = kItems)
    {
        backend.on("GET", kBase + "/items", FakeReply::json(200, items));
        backend.on("GET", kBase + "/state", FakeReply::json(200, "{}"));
        if (!SignedInProfile::start())
            return false;
        controller = std::make_unique<ScheduleConfirmationController>(&profiles);
        QObject::connect(controller.get(), &ScheduleConfirmationController::feedback,
                         [this](const Feedback &m) { messages.append(m); });
        controller->load();
        return QTest::qWaitFor([&] { return !controller->isLoading(); }, TestWait::boundMs);
    }
    const ScheduleConfirmationItem item(int index) const
    {
        return controller->confirmationList().items(kMonday).at(index);
    }
};

} // namespace

class ScheduleConfirmationControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void overlayCopiesOnlyTheConfirmation()
    {
        ChecklistSet items = set(R"({"SEGUNDA-FEIRA":[{"id":1,"item_title":"A"},{"id":2,"item_title":"B"},)"
                                 R"({"id":3,"item_title":"B"}],"TERÇA-FEIRA":[{"id":4,"item_title":"C"}]})");
        const ChecklistSet state = set(
            R"({"SEGUNDA-FEIRA":[{"id":90,"title":"B","is_confirmed":true,"confirmed_by":"Bruno",)"
            R"("confirmed_at":"2025-03-03T12:30:00Z"},{"item_title":"Z","is_confirmed":true,"confirmed_by":"X"}],)"
            R"("QUARTA-FEIRA":[{"item_title":"D","is_confirmed":true}],"TERÇA-FEIRA":[{"item_title":"C"}]})");
        ScheduleConfirmationController::overlayState(items, state);

        const QList<ScheduleConfirmationItem> monday = items.items(QStringLiteral("SEGUNDA-FEIRA"));
        QCOMPARE(monday.size(), 3);
        // The item keeps its own id and title; only the first "B" takes the state.
        QCOMPARE(monday.at(1).id, std::optional<int>(2));
        QCOMPARE(monday.at(1).title, u"B"_qs);
        QVERIFY(monday.at(1).isConfirmed);
        QCOMPARE(monday.at(1).confirmedBy, std::optional<QString>(u"Bruno"_qs));
        QCOMPARE(monday.at(1).confirmedAt, std::optional<QDateTime>(QDateTime(QDate(2025, 3, 3), QTime(12, 30), Qt::UTC)));
        QVERIFY(!monday.at(2).isConfirmed);
        QVERIFY(!monday.at(0).isConfirmed);
        QCOMPARE(items.items(QStringLiteral("TERÇA-FEIRA")).at(0).id, std::optional<int>(4));
        QVERIFY(!items.contains(QStringLiteral("QUARTA-FEIRA")));
        QCOMPARE(items.days(), QStringList({u"SEGUNDA-FEIRA"_qs, u"TERÇA-FEIRA"_qs}));
    }

    void daysAreRankedMondayToSunday()
    {
        // Exact names only: another spelling ranks with the unknown ones.
        QCOMPARE(ScheduleConfirmationController::rankedDays(
                     {u"x"_qs, u"DOMINGO"_qs, u"segunda-feira"_qs, u"TERÇA-FEIRA"_qs}),
                 QStringList({u"TERÇA-FEIRA"_qs, u"DOMINGO"_qs, u"x"_qs, u"segunda-feira"_qs}));
    }

    void aFailedLatestWriteIsUndone_data()
    {
        QTest::addColumn<QList<int>>("replies");   // status of each write, in order
        QTest::addColumn<bool>("confirmed");        // after everything settled
        QTest::addColumn<bool>("error");
        // One tick on the unconfirmed first item.
        QTest::newRow("tick fails") << QList<int>{500} << false << true;
        // Tick then untick: the untick has the last word.
        QTest::newRow("earlier write fails") << QList<int>{500, 200} << false << false;
        QTest::newRow("latest write fails") << QList<int>{200, 500} << true << true;
    }
    void aFailedLatestWriteIsUndone()
    {
        QFETCH(QList<int>, replies);
        QFETCH(bool, confirmed);
        QFETCH(bool, error);
        Fixture f;
        QVERIFY(f.start());
        int next = 0;
        f.backend.on("POST", kBase + "/state", [&](const RecordedRequest &) {
            return FakeReply::json(replies.value(next++, 200), R"({"message":"falhou"})");
        });
        QSignalSpy changedDays(f.controller.get(), &ScheduleConfirmationController::dayChanged);
        for (int i = 0; i < replies.size(); ++i)
            f.controller->setItemConfirmed(kMonday, 0, i % 2 == 0);
        QCOMPARE(changedDays.size(), replies.size());
        // Every write got its answer and the controller has taken it in.
        const ScheduleConfirmationService lanes;
        QTRY_COMPARE(lanes.pendingStateWrites(kMonday, u"Conferir agenda"_qs), 0);
        QCOMPARE(next, int(replies.size()));

        QCOMPARE(f.item(0).isConfirmed, confirmed);
        QCOMPARE(f.item(0).confirmedBy, confirmed ? std::optional<QString>(u"Ana"_qs) : std::nullopt);
        QCOMPARE(f.item(0).confirmedAt.has_value(), confirmed);
        if (error) {
            QCOMPARE(f.messages,
                     (QList<Feedback>{{u"Erro ao salvar confirmação: Erro 500: Falha ao salvar o estado do checklist."_qs,
                                       Feedback::Error}}));
            QCOMPARE(changedDays.size(), replies.size() + 1);
        } else {
            QVERIFY(f.messages.isEmpty());
        }
    }

    // Of two loads under way only the later one lands, whichever order the
    // replies come in.
    void anOvertakenLoadChangesNothing()
    {
        Fixture f;
        QVERIFY(f.start());
        const QList<QByteArray> lists = {R"({"X":[]})", R"({"Y":[]})", R"({"Z":[]})"};
        int served = 0;
        f.backend.on("GET", kBase + "/items",
                     [&](const RecordedRequest &) { return FakeReply::json(200, lists.value(served++)); });
        QList<QStringList> shown;
        connect(f.controller.get(), &ScheduleConfirmationController::listChanged, this,
                [&] { shown.append(f.controller->days()); });

        f.backend.hold("GET", kBase + "/items");
        f.controller->load();
        f.controller->load();
        QTRY_COMPARE(f.backend.heldCount(), 2);
        // The replies in the opposite order of their arrival: whichever came
        // from the second load is shown; then a third load shows that the
        // first one changed nothing meanwhile.
        f.backend.release(1);
        f.backend.release(0);
        QTRY_VERIFY(!shown.isEmpty());
        f.backend.hold("GET", kBase + "/items", false);
        f.controller->load();
        QTRY_VERIFY(!shown.isEmpty() && shown.constLast() == QStringList{u"Z"_qs});
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown.at(0) == QStringList{u"X"_qs} || shown.at(0) == QStringList{u"Y"_qs});
        QVERIFY(f.messages.isEmpty());
    }

    // Such an item is refused before anything is sent.
    void itemsWithoutAnIdSendNothing()
    {
        Fixture f;
        QVERIFY(f.start(R"({"SEGUNDA-FEIRA":[{"item_title":"Sem id"}]})"));
        f.backend.clearRequests();
        QSignalSpy saved(f.controller.get(), &ScheduleConfirmationController::itemSaved);
        f.controller->saveItem(kMonday, f.item(0), u"Novo"_qs);
        f.controller->deleteItem(f.item(0));
        QTRY_COMPARE(f.messages.size(), 2);
        QCOMPARE(f.messages, (QList<Feedback>{{u"Erro ao salvar: Exception: Item sem identificador."_qs, Feedback::Error},
                                               {u"Erro ao excluir item: Exception: Item sem identificador."_qs,
                                                Feedback::Error}}));
        QCOMPARE(saved.size(), 0);
        QVERIFY(f.backend.requests().isEmpty());
    }
};

QTEST_MAIN(ScheduleConfirmationControllerTest)
#include "test_schedule_confirmation_controller.moc"
