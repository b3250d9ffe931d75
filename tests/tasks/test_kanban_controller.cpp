// The task board's rules without widgets: where a dropped card goes and what
// is sent, the optimistic changes and what a refusal undoes when changes
// overlap, assignment, creation, editing, and the archive's list.

#include "support/signed_in.h"

#include "controllers/tasks/kanban_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kTasks = QStringLiteral("/api/kanban/tasks");

// taskPath("1", "/status") gives "/api/kanban/tasks/1/status". The id is not checked, which is why
// the tests can also pass "archive-completed" to reach that route.
QString taskPath(const QString &id, const QString &tail = QString())
{
    return kTasks + QLatin1Char('/') + id + tail;
}

// Without an assignee both assignee keys are written as null rather than left out, and a name
// passed without an id is ignored.
Json taskJson(int id, const std::string &title, const std::string &status, int order,
              std::optional<int> assignee = std::nullopt, const std::string &name = std::string())
{
    Json json{{"id", id}, {"title", title}, {"description", "Descrição " + title}, {"status", status},
              {"task_order", order}};
    json["assigned_user_id"] = assignee ? Json(*assignee) : Json(nullptr);
    json["assigned_user_name"] = assignee ? Json(name) : Json(nullptr);
    return json;
}

QByteArray body(const Json &json) { return QByteArray::fromStdString(json.dump()); }

// Four tasks: "A" and "B" to do, "C" in progress, "D" done.
Json board()
{
    // D has order 3 although it is alone in its column, so a card dropped there must get 4; an
    // order taken from the number of cards would give 2 and be noticed.
    return Json::array({taskJson(1, "A", "todo", 1), taskJson(2, "B", "todo", 2, 8, "Bruno"),
                        taskJson(3, "C", "inProgress", 1), taskJson(4, "D", "done", 3)});
}

// The network watch and the message list belong to the board and not to the controller, so a test
// can destroy the controller and still see whether replies come in and whether anything was
// reported.
struct Board : SignedInProfile {
    NetworkWatch network;
    std::unique_ptr<KanbanController> controller;
    QList<Feedback> messages;

    // Hides the base's start() and calls it by its full name; without the qualifier it would call
    // itself. The replies are registered first, so they are ready before the controller asks.
    bool start(const Json &tasks = board())
    {
        backend.on("GET", kTasks, FakeReply::json(200, body(tasks)));
        backend.on("GET", QStringLiteral("/api/users"),
                   FakeReply::json(200, R"({"users":[{"id":8,"nome":"Bruno"},{"id":9,"nome":"Carla"}],"total_count":2})"));
        if (!SignedInProfile::start())
            return false;
        controller = std::make_unique<KanbanController>();
        QObject::connect(controller.get(), &KanbanController::feedback,
                         [this](const Feedback &m) { messages.append(m); });
        controller->load();
        // The tasks and the users are loaded separately, so both have to be there. A test whose
        // user list fails or is empty cannot use this function: the wait would run out and return
        // false.
        return QTest::qWaitFor([this] {
            return controller->state() != KanbanController::State::Loading && !controller->users().isEmpty();
        }, TestWait::boundMs);
    }
    // Titles of a column, top to bottom.
    QStringList column(KanbanStatus status) const
    {
        QStringList titles;
        for (const KanbanTask &t : controller->column(status))
            titles.append(t.title);
        return titles;
    }
    QStringList titles() const
    {
        // The controller's whole list across the columns, in its stored order; the tests use it to
        // see whether a restored card is back at its old place.
        QStringList all;
        for (const KanbanTask &t : controller->tasks())
            all.append(t.title);
        return all;
    }
    bool lastMessageIs(const QString &text, Feedback::Kind kind)
    {
        // Looks at the latest message only and keeps waiting while it differs, so earlier messages
        // do not disturb it, but it does not prove that there was just one.
        return QTest::qWaitFor([&] { return !messages.isEmpty() && messages.last() == Feedback{text, kind}; },
                               TestWait::boundMs);
    }
};

QList<KanbanTask> tasksWithOrders(KanbanStatus status, const QList<int> &orders)
{
    // Ids count up from 1 in the order given: {2, 4, 0} makes cards "1", "2" and "3", followed by
    // the card of the other column.
    QList<KanbanTask> tasks;
    for (int order : orders) {
        KanbanTask t;
        t.id = QString::number(tasks.size() + 1);
        t.status = status;
        t.order = order;
        tasks.append(t);
    }
    // Another column's large order never counts.
    KanbanTask other;
    other.id = QStringLiteral("99");
    other.status = KanbanStatus::done;
    other.order = 50;
    tasks.append(other);
    return tasks;
}

} // namespace

class KanbanControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dropOrder_data()
    {
        QTest::addColumn<QList<int>>("orders");
        QTest::addColumn<int>("order");
        QTest::newRow("empty column") << QList<int>{} << 1;
        // The largest order plus one would be 0 here; the expected 1 shows that the search for the
        // largest starts at 0, so a new order is never below 1.
        QTest::newRow("every order below 0") << QList<int>{-3, -1} << 1;
        // The largest value counts and not the last one: 4 + 1 = 5, while the last card's 0 would
        // give 1.
        QTest::newRow("largest 4") << QList<int>{2, 4, 0} << 5;
        QTest::newRow("only 0") << QList<int>{0} << 1;
    }
    void dropOrder()
    {
        QFETCH(QList<int>, orders);
        QFETCH(int, order);
        // dropOrder() is static and works on a plain list, so the rule is tested without a backend
        // or a signed-in profile.
        QCOMPARE(KanbanController::dropOrder(tasksWithOrders(KanbanStatus::inProgress, orders), KanbanStatus::inProgress),
                 order);
    }

    void aDropMovesToTheEndAndSendsOnlyTheStatus()
    {
        Board b;
        QVERIFY(b.start());
        b.backend.on("PUT", taskPath("1", "/status"), FakeReply::json(200, "{}"));
        // Counts the redraws the board would make. A refused drop must not add one, which is how
        // the tests below tell "ignored" from "moved".
        QSignalSpy changed(b.controller.get(), &KanbanController::changed);

        // Its own column: refused, nothing sent.
        b.controller->dropTask(QStringLiteral("1"), KanbanStatus::todo);
        QCOMPARE(changed.count(), 0);

        b.controller->dropTask(QStringLiteral("1"), KanbanStatus::done);
        QCOMPARE(changed.count(), 1);   // at once, before any reply
        QCOMPARE(b.column(KanbanStatus::todo), QStringList{u"B"_qs});
        QCOMPARE(b.column(KanbanStatus::done), (QStringList{u"D"_qs, u"A"_qs}));
        // D holds order 3, the largest in the column, so A gets 3 + 1 = 4 and stands below it.
        QCOMPARE(b.controller->task(QStringLiteral("1"))->order, 4);
        QTRY_COMPARE(b.backend.requestCount("PUT", taskPath("1", "/status")), 1);
        // The new order stays in the client: the body carries the status and nothing else.
        QCOMPARE(b.backend.lastRequest().body, QByteArray(R"({"status":"done"})"));
        // Arrival at the backend is not enough: the status is checked again once the reply has
        // come back, to see that the answer does not move the card.
        QTRY_VERIFY(b.network.idle());
        QCOMPARE(b.controller->task(QStringLiteral("1"))->status, KanbanStatus::done);
        QVERIFY(b.messages.isEmpty());   // a drop has no success message
        // Neither a card no longer there.
        b.controller->dropTask(QStringLiteral("77"), KanbanStatus::done);
        QCOMPARE(changed.count(), 1);
    }

    // A refused change undoes itself alone: the deletion of A, refused after
    // B's accepted drop, brings A back at its place and leaves B moved.
    void overlappingChangesUndoOnlyThemselves()
    {
        Board b;
        QVERIFY(b.start());
        b.backend.on("DELETE", taskPath("1"), FakeReply::json(500, "{}"));
        b.backend.on("PUT", taskPath("2", "/status"), FakeReply::json(200, "{}"));
        // Keeps the deletion unanswered while B is dropped. The status path of card 2 is another
        // route and is answered at once.
        b.backend.hold("DELETE", taskPath("1"));
        b.controller->deleteTask(QStringLiteral("1"));
        QCOMPARE(b.titles(), (QStringList{u"B"_qs, u"C"_qs, u"D"_qs}));
        // The deletion has to be on its way before the drop starts, or the two changes would not
        // overlap in the intended order.
        QTRY_COMPARE(b.backend.heldCount(), 1);

        b.controller->dropTask(QStringLiteral("2"), KanbanStatus::inProgress);
        QTRY_COMPARE(b.backend.requestCount("PUT", taskPath("2", "/status")), 1);
        b.backend.release();
        QVERIFY(b.lastMessageIs(u"Ação falhou: Exception: Falha ao excluir a tarefa."_qs, Feedback::Error));
        // A returns to the front of the list. Restoring a copy of the whole list taken before the
        // deletion would also put B back into its old column, which the last two checks rule out.
        QCOMPARE(b.titles(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}));
        QCOMPARE(b.column(KanbanStatus::todo), QStringList{u"A"_qs});
        // B received order 2 when it was dropped, one above C's 1, and the undone deletion leaves
        // that untouched.
        QCOMPARE(b.column(KanbanStatus::inProgress), (QStringList{u"C"_qs, u"B"_qs}));
    }

    // Two drops of one card: the refused one gives way to what the backend
    // accepted, in the order the writes were sent.
    void dropsOfOneCard_data()
    {
        QTest::addColumn<bool>("firstAccepted");
        QTest::addColumn<bool>("secondAccepted");
        QTest::addColumn<int>("status");   // where the card stands at the end
        QTest::newRow("first refused, second accepted") << false << true << int(KanbanStatus::done);
        QTest::newRow("first accepted, second refused") << true << false << int(KanbanStatus::inProgress);
        QTest::newRow("both refused") << false << false << int(KanbanStatus::todo);
    }
    void dropsOfOneCard()
    {
        QFETCH(bool, firstAccepted);
        QFETCH(bool, secondAccepted);
        QFETCH(int, status);
        Board b;
        QVERIFY(b.start());
        // Both drops use the same path, so the handler tells them apart by the status in the body.
        // The flags it refers to are declared before the board and therefore outlive its backend.
        b.backend.on("PUT", taskPath("1", "/status"), [&](const RecordedRequest &request) {
            const bool first = request.body.contains("inProgress");
            return FakeReply::json((first ? firstAccepted : secondAccepted) ? 200 : 500, "{}");
        });
        b.backend.hold("PUT", taskPath("1", "/status"));
        // Held in the order they were sent: the second leaves once the first arrived.
        b.controller->dropTask(QStringLiteral("1"), KanbanStatus::inProgress);
        // Waiting here fixes the positions of the held requests: 0 is the first drop and 1 the
        // second, as release() uses them below.
        QTRY_COMPARE(b.backend.heldCount(), 1);
        b.controller->dropTask(QStringLiteral("1"), KanbanStatus::done);
        QTRY_COMPARE(b.backend.heldCount(), 2);
        // The later reply arrives first.
        const int handled = b.network.finished();
        b.backend.release(1);
        QTRY_COMPARE(b.network.finished(), handled + 1);
        // Holds even in the rows where this second drop was refused: the outcome of the first is
        // still open, so it is not yet known which status to fall back to.
        QCOMPARE(b.controller->task(QStringLiteral("1"))->status, KanbanStatus::done);   // nothing undone yet
        // Position 0 still means the first drop, since releasing position 1 did not shift it.
        b.backend.release(0);
        QTRY_COMPARE(b.network.finished(), handled + 2);
        // One message per refused write: one in the first two rows, two when both are refused.
        QTRY_COMPARE(b.messages.size(), int(!firstAccepted) + int(!secondAccepted));
        QTRY_COMPARE(int(b.controller->task(QStringLiteral("1"))->status), status);
        for (const Feedback &m : b.messages)
            QCOMPARE(m, (Feedback{u"Ação falhou: Exception: Falha ao atualizar o status da tarefa."_qs, Feedback::Error}));
    }

    void aRefusedArchiveBringsBackEveryDoneCard()
    {
        Json tasks = board();
        // E is added after D but has the smaller order, so the full list reads D, E and the column
        // E, D. The two checks at the end depend on this difference.
        tasks.push_back(taskJson(5, "E", "done", 1));
        Board b;
        QVERIFY(b.start(tasks));
        QVERIFY(b.controller->hasDoneTasks());
        b.backend.on("POST", taskPath("archive-completed"), FakeReply::json(500, "{}"));
        b.backend.hold("POST", taskPath("archive-completed"));
        b.controller->archiveCompletedTasks();
        // The done cards leave the board at once, while the request is still held.
        QVERIFY(!b.controller->hasDoneTasks());
        QCOMPARE(b.titles(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs}));
        QTRY_COMPARE(b.backend.heldCount(), 1);
        // The request names no cards; its body is empty.
        QCOMPARE(b.backend.lastRequest().body, QByteArray());
        b.backend.release();
        QVERIFY(b.lastMessageIs(u"Ação falhou: Exception: Falha ao arquivar as tarefas concluídas."_qs, Feedback::Error));
        // Both cards return to their old places in the full list, though they were removed
        // together.
        QCOMPARE(b.titles(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs, u"E"_qs}));
        QCOMPARE(b.column(KanbanStatus::done), (QStringList{u"E"_qs, u"D"_qs}));
    }

    void acceptedChangesSayWhatHappened()
    {
        Board b;
        QVERIFY(b.start());
        b.backend.on("PUT", taskPath("2", "/assign"), FakeReply::json(200, "{}"));
        b.backend.on("PUT", taskPath("1", "/assign"), FakeReply::json(200, "{}"));
        b.backend.on("DELETE", taskPath("3"), FakeReply::json(200, "{}"));
        b.backend.on("POST", taskPath("archive-completed"), FakeReply::json(200, "{}"));

        QCOMPARE(b.controller->users(), (QList<AssignableUser>{{8, u"Bruno"_qs}, {9, u"Carla"_qs}}));
        // Each step waits for its own message before the next begins, so lastMessageIs() and
        // lastRequest() cannot pick up the result of another step.
        b.controller->assignTask(QStringLiteral("2"), std::nullopt);   // "Desatribuir"
        QVERIFY(!b.controller->task(QStringLiteral("2"))->assignedUserName);
        QVERIFY(b.lastMessageIs(u"Tarefa desatribuída."_qs, Feedback::Success));
        // Removing the assignee is sent as an explicit null, not as a missing key.
        QCOMPARE(b.backend.lastRequest().body, QByteArray(R"({"user_id":null})"));

        b.controller->assignTask(QStringLiteral("1"), AssignableUser{9, u"Carla"_qs});
        QCOMPARE(b.controller->task(QStringLiteral("1"))->assignedUserName, std::optional<QString>(u"Carla"_qs));
        QVERIFY(b.lastMessageIs(u"Tarefa atribuída a Carla."_qs, Feedback::Success));
        QCOMPARE(b.backend.lastRequest().body, QByteArray(R"({"user_id":9})"));

        b.controller->deleteTask(QStringLiteral("3"));
        QVERIFY(b.lastMessageIs(u"Tarefa excluída com sucesso!"_qs, Feedback::Success));
        b.controller->archiveCompletedTasks();
        QVERIFY(b.lastMessageIs(u"Tarefas concluídas foram arquivadas."_qs, Feedback::Success));
        // What is left after C was deleted and D, the one done card, was archived.
        QCOMPARE(b.titles(), (QStringList{u"A"_qs, u"B"_qs}));
    }

    void aRefusedAssignmentPutsTheAssigneeBack()
    {
        Board b;
        QVERIFY(b.start());
        b.backend.on("PUT", taskPath("2", "/assign"), FakeReply::json(404, R"({"message":"Usuário não encontrado."})"));
        b.controller->assignTask(QStringLiteral("2"), AssignableUser{9, u"Carla"_qs});
        // Read before the event loop has run, so it shows the assignment made in advance and not
        // an answer from the backend.
        QCOMPARE(b.controller->task(QStringLiteral("2"))->assignedUserName, std::optional<QString>(u"Carla"_qs));
        QVERIFY(b.lastMessageIs(u"Ação falhou: Exception: Falha ao atribuir a tarefa."_qs, Feedback::Error));
        // The id and the name were changed together and have to come back together; a restored
        // name with Carla's id would look right and still be wrong.
        QCOMPARE(b.controller->task(QStringLiteral("2"))->assignedUserId, std::optional<int>(8));
        QCOMPARE(b.controller->task(QStringLiteral("2"))->assignedUserName, std::optional<QString>(u"Bruno"_qs));
    }

    // The edit shows at once without its assignee; a refusal restores that
    // task's texts and assignee only, a drop made meanwhile stays.
    void aRefusedEditRestoresThatTaskAlone()
    {
        Board b;
        QVERIFY(b.start());
        b.backend.on("PUT", taskPath("2"), FakeReply::json(400, R"({"message":"O título é obrigatório."})"));
        b.backend.on("PUT", taskPath("2", "/status"), FakeReply::json(200, "{}"));
        // Holds the edit alone: "2" and "2/status" are different routes, so the drop made below
        // gets its reply while the edit is pending.
        b.backend.hold("PUT", taskPath("2"));
        // Three spaces reach the backend untrimmed and the client does not refuse them; the
        // refusal comes from the reply.
        b.controller->updateTask(QStringLiteral("2"), QStringLiteral("   "), QString());
        // A copy, since the task in the controller changes again when the refusal arrives.
        const KanbanTask shown = *b.controller->task(QStringLiteral("2"));
        QCOMPARE(shown.title, u"   "_qs);
        QVERIFY(!shown.assignedUserId);
        QTRY_COMPARE(b.backend.heldCount(), 1);
        QCOMPARE(b.backend.lastRequest().body, QByteArray(R"({"title":"   ","description":""})"));
        b.controller->dropTask(QStringLiteral("2"), KanbanStatus::done);
        QTRY_COMPARE(b.backend.requestCount("PUT", taskPath("2", "/status")), 1);
        b.backend.release();
        // Unlike the other refusals, this message carries the status and the raw body of the
        // reply.
        QVERIFY(b.lastMessageIs(u"Falha ao atualizar a tarefa: Exception: Falha ao atualizar a tarefa. Status: 400, "
                                u"Corpo: {\"message\":\"O título é obrigatório.\"}"_qs,
                                Feedback::Error));
        const KanbanTask back = *b.controller->task(QStringLiteral("2"));
        QCOMPARE(back.title, u"B"_qs);
        QCOMPARE(back.description, u"Descrição B"_qs);
        QCOMPARE(back.assignedUserName, std::optional<QString>(u"Bruno"_qs));
        QCOMPARE(back.status, KanbanStatus::done);
        QCOMPARE(b.titles(), (QStringList{u"A"_qs, u"B"_qs, u"C"_qs, u"D"_qs}));
    }

    void anAcceptedEditTakesTheStoredTask()
    {
        Board b;
        QVERIFY(b.start());
        // The reply differs from what the client holds: order 7 instead of 2, and an assignee that
        // the edit had hidden. Seeing both proves that the stored task replaces the local one.
        b.backend.on("PUT", taskPath("2"), FakeReply::json(200, body(taskJson(2, "B2", "todo", 7, 8, "Bruno"))));
        b.controller->updateTask(QStringLiteral("2"), QStringLiteral("B2"), QString());
        // Waits on the order because 7 can only come from the reply; the title "B2" was passed by
        // the client itself.
        QTRY_COMPARE(b.controller->task(QStringLiteral("2"))->order, 7);
        QCOMPARE(b.controller->task(QStringLiteral("2"))->assignedUserName, std::optional<QString>(u"Bruno"_qs));
        QVERIFY(b.messages.isEmpty());
    }

    void creationAppendsOnlyWhatTheBackendMade()
    {
        Board b;
        QVERIFY(b.start(Json::array()));
        // An empty board counts as loaded and not as failed.
        QCOMPARE(b.controller->state(), KanbanController::State::Loaded);
        QVERIFY(b.controller->tasks().isEmpty());
        int answer = 500;
        // The handler reads the variable at each request, so the same route can refuse the first
        // creation and accept the second.
        b.backend.on("POST", kTasks, [&answer](const RecordedRequest &) {
            return FakeReply::json(answer, answer == 201 ? body(taskJson(12, "Nova", "todo", 1)) : QByteArray("{}"));
        });
        b.controller->createTask(QStringLiteral("Nova"), QString());
        QVERIFY(b.lastMessageIs(u"Exception: Falha ao criar a tarefa."_qs, Feedback::Error));
        // Creation is not shown in advance as a drop or a deletion is: after the refusal there is
        // no card to take back.
        QVERIFY(b.controller->tasks().isEmpty());
        answer = 201;
        b.controller->createTask(QStringLiteral("Nova"), QString());
        // The card is built from the reply, whose id 12 the client could not have known.
        QTRY_COMPARE(b.titles(), QStringList{u"Nova"_qs});
        QCOMPARE(b.backend.lastRequest().body, QByteArray(R"({"title":"Nova","description":""})"));
        QCOMPARE(b.column(KanbanStatus::todo), QStringList{u"Nova"_qs});
    }

    void failedLoads()
    {
        // Works without Board, because Board::start() waits for a user list that is not empty and
        // would give up here.
        SignedInProfile p;
        p.backend.on("GET", kTasks, FakeReply::json(500, "{}"));
        p.backend.on("GET", QStringLiteral("/api/users"), FakeReply::json(500, "{}"));
        QVERIFY(p.start());
        KanbanController controller;
        QList<Feedback> messages;
        connect(&controller, &KanbanController::feedback, [&](const Feedback &m) { messages.append(m); });
        controller.load();
        // The state changes inside load(), before any reply, so the board can show its loading
        // ring at once.
        QCOMPARE(controller.state(), KanbanController::State::Loading);
        QTRY_COMPARE(controller.state(), KanbanController::State::Failed);
        // The failed task list is reported through error() and the state. It sends no feedback, so
        // the single message expected below belongs to the user list.
        QCOMPARE(controller.error(), u"Exception: Falha ao carregar as tarefas da API."_qs);
        // The user list fails quietly: a warning the board leaves unshown.
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first(), (Feedback{u"Exception: Falha ao carregar a lista de usuários."_qs, Feedback::Warning}));
        QVERIFY(controller.users().isEmpty());

        // Loading again shows the ring, then the board.
        p.backend.on("GET", kTasks, FakeReply::json(200, body(board())));
        // Starts again from the failed state: the tasks return to Loading and then load, with no
        // need for a new controller.
        controller.reloadTasks();
        QCOMPARE(controller.state(), KanbanController::State::Loading);
        QTRY_COMPARE(controller.state(), KanbanController::State::Loaded);
        QCOMPARE(controller.tasks().size(), 4);
    }

    void dragPayload()
    {
        KanbanTask t;
        t.id = QStringLiteral("17");
        t.status = KanbanStatus::inProgress;
        // Encoding and decoding are static and are tested as a pair, so the test fixes what
        // survives the trip and not the format in between.
        const auto data = KanbanController::decodeDrag(KanbanController::encodeDrag(t));
        QVERIFY(data);
        QCOMPARE(data->id, u"17"_qs);
        QCOMPARE(data->status, KanbanStatus::inProgress);
        // Decoding gives nothing, rather than a partly filled result, for empty data, an array, a
        // number as id, a missing status and text that is not JSON.
        for (const QByteArray &bad : {QByteArray(), QByteArray("[]"), QByteArray(R"({"id":17,"status":"todo"})"),
                                      QByteArray(R"({"id":"1"})"), QByteArray("not json")})
            QVERIFY2(!KanbanController::decodeDrag(bad), bad.constData());
    }

    void theArchive()
    {
        SignedInProfile p;
        p.backend.on("GET", kTasks + u"/archived"_qs,
                     FakeReply::json(200, body(Json::array({taskJson(8, "H", "archived", 1), taskJson(9, "I", "archived", 2)}))));
        // One task is accepted and one refused, so a single list shows that a refusal keeps its
        // entry and a success removes it.
        p.backend.on("POST", taskPath("8", "/unarchive"), FakeReply::json(200, "{}"));
        p.backend.on("POST", taskPath("9", "/unarchive"), FakeReply::json(409, "{}"));
        QVERIFY(p.start());
        ArchivedTasksController archive;
        QList<Feedback> messages;
        connect(&archive, &ArchivedTasksController::feedback, [&](const Feedback &m) { messages.append(m); });
        archive.load();
        QTRY_COMPARE(archive.state(), ArchivedTasksController::State::Loaded);
        QCOMPARE(archive.tasks().size(), 2);

        archive.unarchiveTask(QStringLiteral("9"));
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.last(),
                 (Feedback{u"Falha ao desarquivar a tarefa: Exception: Falha ao desarquivar a tarefa."_qs, Feedback::Error}));
        // The refused task is still listed, so the count stays at 2 until the second call
        // succeeds.
        QCOMPARE(archive.tasks().size(), 2);
        archive.unarchiveTask(QStringLiteral("8"));
        QTRY_COMPARE(messages.size(), 2);
        QCOMPARE(messages.last(), (Feedback{u"Tarefa desarquivada com sucesso!"_qs, Feedback::Success}));
        QCOMPARE(archive.tasks().size(), 1);
        // H, the task that was brought back, has left the list; I, refused before, remains.
        QCOMPARE(archive.tasks().first().title, u"I"_qs);

        p.backend.on("GET", kTasks + u"/archived"_qs, FakeReply::json(500, "{}"));
        // A second load on the same controller has to end in Failed, even though the previous one
        // had succeeded.
        archive.load();
        QTRY_COMPARE(archive.state(), ArchivedTasksController::State::Failed);
        QCOMPARE(archive.error(), u"Exception: Falha ao carregar as tarefas arquivadas."_qs);
    }

    // A reply that arrives after the board closed changes nothing.
    void answersAfterTheBoardClosedSayNothing()
    {
        Board b;
        QVERIFY(b.start());
        // A refusal is chosen because it is the answer that would normally produce a message and
        // bring the card back.
        b.backend.on("DELETE", taskPath("1"), FakeReply::json(500, "{}"));
        b.backend.hold("DELETE", taskPath("1"));
        b.controller->deleteTask(QStringLiteral("1"));
        // The request must already be at the backend; if the controller went first, there might be
        // no late reply to test.
        QTRY_COMPARE(b.backend.heldCount(), 1);
        // Destroys the controller while its deletion is pending; the release afterwards makes the
        // reply find no board.
        b.controller.reset();
        b.backend.release();
        // Waits until the late reply has been dealt with, since an empty message list before that
        // moment would prove nothing.
        QTRY_VERIFY(b.network.idle());
        QVERIFY(b.messages.isEmpty());
    }
};

QTEST_GUILESS_MAIN(KanbanControllerTest)
#include "test_kanban_controller.moc"
