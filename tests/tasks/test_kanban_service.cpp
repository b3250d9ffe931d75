// The task board's records (KanbanStatus, KanbanTask, AssignableUser) and
// KanbanService on the fake backend: the ten operations, the statuses they
// accept, the refusal texts, the character sets of the replies.

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "models/tasks/kanban_model.h"
#include "models/usuario_perfil_model.h"
#include "services/tasks/kanban_service.h"
#include "utils/errors.h"

#include <QTest>

namespace {

// init signs the client in with this token and contract() hands the same one to Contract::run, so
// the two uses have to share one constant.
const QString kToken = QStringLiteral("tok-kanban");
// This is the message() form. The text form puts "Exception: " in front, which is why the contract
// row for fetchUsers adds that prefix separately.
const QString kUsersFailed = QStringLiteral("Falha ao carregar a lista de usuários.");

// Lets the record tests decode raw JSON bytes directly, with no request or backend involved.
Json parsed(const QByteArray &json) { return Json::parse(json.toStdString()); }

// Serves both as the reply to createTask and updateTask and as the source of task17(). Its id
// reappears in the path /api/kanban/tasks/17 and its title in the expected PUT body, so a change
// here has to be made there too.
const QByteArray kTask = R"({"id":17,"title":"Repor material","description":"","status":"todo","task_order":2})";

// Decoding turns the JSON number 17 into the text id "17", which updateTask then places in its
// path.
KanbanTask task17()
{
    return KanbanTask::fromJson(parsed(kTask));
}

using Contract::discard;
using Contract::plain;

// Each row pairs a call with the request it must produce (method, path, query, body), the status
// it accepts, a reply that decodes, and its refusal. The calls are wrapped in lambdas, so a
// request is built when a row runs and not when the table is filled. The updateTask row expects
// title and description alone in the body, although kTask also holds a status and an order; the
// status travels through updateTaskStatus.
const QList<Contract::Operation> &operations()
{
    // fetchUsers: whatever goes wrong, one plain error.
    const Contract::Failure usersFailed =
        Contract::Failure::exactly<PlainException>(kUsersFailed).withTextForm(QStringLiteral("Exception: ") + kUsersFailed);
    // The list is built on the first call and lives on after it. The fetchUsers lambda therefore
    // captures usersFailed by value, because a reference to that local would dangle once this
    // function returned.
    static const QList<Contract::Operation> list = {
        {"fetchTasks", [] { return discard(KanbanService().fetchTasks()); }, "GET", "/api/kanban/tasks", "", 200, "[]",
         "", plain("Falha ao carregar as tarefas da API.")},
        {"fetchArchivedTasks", [] { return discard(KanbanService().fetchArchivedTasks()); }, "GET",
         "/api/kanban/tasks/archived", "", 200, "[]", "", plain("Falha ao carregar as tarefas arquivadas.")},
        {"createTask", [] { return discard(KanbanService().createTask(QStringLiteral("Ligar"), QString())); }, "POST",
         "/api/kanban/tasks", "", 201, kTask, R"({"title":"Ligar","description":""})", plain("Falha ao criar a tarefa.")},
        {"updateTask", [] { return discard(KanbanService().updateTask(task17())); }, "PUT", "/api/kanban/tasks/17", "",
         200, kTask, R"({"title":"Repor material","description":""})",
         Contract::plainWithStatusAndBody(QStringLiteral("Falha ao atualizar a tarefa. Status: "))},
        {"updateTaskStatus", [] { return KanbanService().updateTaskStatus(QStringLiteral("17"), KanbanStatus::inProgress); },
         "PUT", "/api/kanban/tasks/17/status", "", 200, "{}", R"({"status":"inProgress"})",
         plain("Falha ao atualizar o status da tarefa.")},
        {"assignTask", [] { return KanbanService().assignTask(QStringLiteral("17"), 8); }, "PUT",
         "/api/kanban/tasks/17/assign", "", 200, "{}", R"({"user_id":8})", plain("Falha ao atribuir a tarefa.")},
        {"deleteTask", [] { return KanbanService().deleteTask(QStringLiteral("17")); }, "DELETE", "/api/kanban/tasks/17",
         "", 200, "{}", "", plain("Falha ao excluir a tarefa.")},
        {"archiveCompletedTasks", [] { return KanbanService().archiveCompletedTasks(); }, "POST",
         "/api/kanban/tasks/archive-completed", "", 200, "{}", "", plain("Falha ao arquivar as tarefas concluídas.")},
        {"unarchiveTask", [] { return KanbanService().unarchiveTask(QStringLiteral("17")); }, "POST",
         "/api/kanban/tasks/17/unarchive", "", 200, "{}", "", plain("Falha ao desarquivar a tarefa.")},
        {"fetchUsers", [] { return discard(KanbanService().fetchUsers()); }, "GET", "/api/users", "page=1&limit=1000",
         200, R"({"users":[],"total_count":0})", "", Contract::always(usersFailed),
         [usersFailed](const Contract::Failure &) { return usersFailed; }},
    };
    return list;
}

} // namespace

// Qt Test calls each _data slot once to fill the rows and then the slot of the same name for each
// row, so the two names must stay in step. The backend pointer comes from SignedInClient and is
// shared by the client tests. QObject has to stay first among the bases, as moc requires.
class KanbanServiceTest : public QObject, SignedInClient {
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row as well as before each plain test. A failed check here keeps the
    // test body from running, so the bodies use backend without testing it.
    void init() { QVERIFY(signInClient(kToken)); }
    // Drops the backend with the routes a test registered on it, so no reply set up for one row
    // can answer the next.
    void cleanup() { backend.reset(); }

    // -------------------------------------------------------------- records

    void statusFromText_data()
    {
        QTest::addColumn<QString>("text");
        // The enum is carried as an int and cast back in the test, so it need not be a column type
        // itself.
        QTest::addColumn<int>("statusValue");
        QTest::newRow("todo") << "todo" << int(KanbanStatus::todo);
        QTest::newRow("inProgress") << "inProgress" << int(KanbanStatus::inProgress);
        QTest::newRow("in_progress") << "in_progress" << int(KanbanStatus::todo);
        QTest::newRow("InProgress") << "InProgress" << int(KanbanStatus::todo);
        QTest::newRow("done") << "done" << int(KanbanStatus::done);
        QTest::newRow("archived") << "archived" << int(KanbanStatus::archived);
        QTest::newRow("another text") << "concluída" << int(KanbanStatus::todo);
        QTest::newRow("empty") << "" << int(KanbanStatus::todo);
    }
    void statusFromText()
    {
        QFETCH(QString, text);
        QFETCH(int, statusValue);
        const auto status = KanbanStatus(statusValue);
        QCOMPARE(statusFromString(text), status);
        // The text is pasted in without JSON escaping, so a new row must not contain a quote or a
        // backslash.
        const QByteArray json = QByteArray("{\"id\":1,\"title\":\"t\",\"description\":\"d\",\"status\":\"") + text.toUtf8() + "\"}";
        QCOMPARE(KanbanTask::fromJson(parsed(json)).status, status);
        // Every member's text form reads back as itself.
        QCOMPARE(statusFromString(toShortString(status)), status);
    }

    void taskFields()
    {
        // With the optional keys left out, order becomes 0 and both assignee fields stay empty.
        // The numeric id is turned into text.
        const KanbanTask bare = KanbanTask::fromJson(parsed(R"({"id":17,"title":"T","description":"","status":"done"})"));
        QCOMPARE(bare.id, QStringLiteral("17"));
        QCOMPARE(bare.order, 0);
        QCOMPARE(bare.assignedUserId, std::nullopt);
        QCOMPARE(bare.assignedUserName, std::nullopt);

        // Here the id is already a text and is kept as it is, so ids of both JSON types are
        // accepted.
        const KanbanTask full = KanbanTask::fromJson(parsed(
            R"({"id":"t-9","title":"Ligar","description":"Confirmar agenda","status":"inProgress","task_order":4,
                "assigned_user_id":8,"assigned_user_name":"Patrícia"})"));
        QCOMPARE(full.id, QStringLiteral("t-9"));
        QCOMPARE(full.order, 4);
        QCOMPARE(full.assignedUserId, std::optional<int>(8));
        QCOMPARE(full.assignedUserName, std::optional<QString>(QStringLiteral("Patrícia")));
        // Only the two texts are sent back; a clone is equal and apart.
        QCOMPARE(QString::fromStdString(full.toJson().dump()),
                 QStringLiteral(R"({"title":"Ligar","description":"Confirmar agenda"})"));
        KanbanTask copy = full.clone();
        QCOMPARE(copy, full);
        copy.status = KanbanStatus::done;
        QCOMPARE(full.status, KanbanStatus::inProgress);

        // The two fields set here, id and nome, are the ones the expected AssignableUser is built
        // from.
        UserProfile profile;
        profile.id = 8;
        profile.nome = QStringLiteral("Patrícia Gomes");
        QCOMPARE(AssignableUser::fromProfile(profile), (AssignableUser{8, QStringLiteral("Patrícia Gomes")}));
    }

    // Each row spoils a single field and keeps the others valid, so a failure points at that
    // field. An empty description is fine but null is not, and a quoted number is not converted
    // for task_order or assigned_user_id.
    void malformedTask_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("description null") << QByteArray(R"({"id":1,"title":"t","description":null,"status":"todo"})");
        QTest::newRow("no title") << QByteArray(R"({"id":1,"description":"","status":"todo"})");
        QTest::newRow("no status") << QByteArray(R"({"id":1,"title":"t","description":""})");
        QTest::newRow("status a number") << QByteArray(R"({"id":1,"title":"t","description":"","status":2})");
        QTest::newRow("order a text") << QByteArray(R"({"id":1,"title":"t","description":"","status":"todo","task_order":"1"})");
        QTest::newRow("no id") << QByteArray(R"({"title":"t","description":"","status":"todo"})");
        QTest::newRow("assignee a text")
            << QByteArray(R"({"id":1,"title":"t","description":"","status":"todo","assigned_user_id":"8"})");
    }
    void malformedTask()
    {
        QFETCH(QByteArray, json);
        // The rows are well-formed JSON, so parsing succeeds and the DecodingError has to come
        // from fromJson.
        QVERIFY_THROWS_EXCEPTION(DecodingError, KanbanTask::fromJson(parsed(json)));
    }

    // --------------------------------------------------------------- client

    void listFailsOnOneBadTaskUnchanged()
    {
        // The first task is valid and the second has a null description. The whole call must fail
        // instead of returning the one good task, and the DecodingError must arrive as it is, not
        // reworded as the operation's refusal text.
        backend->on("GET", "/api/kanban/tasks",
                    FakeReply::json(200, "[" + kTask + R"(,{"id":2,"title":"x","description":null,"status":"todo"}])"));
        awaitFailure<DecodingError>(KanbanService().fetchTasks());
    }

    // A JSON reply without a charset is UTF-8, a text reply without one
    // Latin-1; a declared one is honoured.
    void charsets_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // The accented letter is the probe: é is the single byte E9 in Latin-1 but the two bytes
        // C3 A9 in UTF-8, so reading with the wrong charset cannot give this title back. The JSON
        // around it is ASCII and has the same bytes in both.
        const QString title = QStringLiteral("Revisão técnica");
        const QByteArray before = "[{\"id\":1,\"title\":\"";
        const QByteArray after = "\",\"description\":\"\",\"status\":\"todo\"}]";
        QTest::newRow("JSON without charset") << QByteArray("application/json") << before + title.toUtf8() + after;
        QTest::newRow("text without charset") << QByteArray("text/plain") << before + title.toLatin1() + after;
        QTest::newRow("JSON declared ISO-8859-1") << QByteArray("application/json; charset=ISO-8859-1")
                                                  << before + title.toLatin1() + after;
        QTest::newRow("text declared UTF-8") << QByteArray("text/plain; charset=utf-8") << before + title.toUtf8() + after;
    }
    void charsets()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        // The raw reply lets the row set the content type and the exact bytes.
        backend->on("GET", "/api/kanban/tasks", FakeReply::raw(200, body, contentType));
        QCOMPARE(awaitTask(KanbanService().fetchTasks()).constFirst().title, QStringLiteral("Revisão técnica"));
    }

    void updateRefusalCarriesStatusAndBody()
    {
        // The body is Latin-1 and declared so. An intact "Título" in the error shows that the
        // declared charset is applied to refusal texts as well.
        backend->on("PUT", "/api/kanban/tasks/17",
                    FakeReply::raw(422, QStringLiteral("Título inválido").toLatin1(), "text/plain; charset=ISO-8859-1"));
        const PlainException e = awaitFailure<PlainException>(KanbanService().updateTask(task17()));
        QCOMPARE(e.toString(), QStringLiteral("Exception: Falha ao atualizar a tarefa. Status: 422, Corpo: Título inválido"));
        // Bytes that do not decode do not hide the refusal.
        backend->on("PUT", "/api/kanban/tasks/17", FakeReply::raw(500, "erro \xff", "application/json"));
        // The byte FF cannot occur in UTF-8, which is what a JSON reply without a charset is read
        // as. The check stops after "erro " and leaves open what takes the place of the bad byte.
        const PlainException broken = awaitFailure<PlainException>(KanbanService().updateTask(task17()));
        QVERIFY(broken.message().startsWith(QStringLiteral("Falha ao atualizar a tarefa. Status: 500, Corpo: erro ")));
    }

    void idStaysOnePathSegment()
    {
        // Unescaped, the slash would make a and b two path segments and address another route.
        // Encoded as %2F, the id remains one segment, and the recorded path keeps the encoded
        // form.
        backend->on("DELETE", "/api/kanban/tasks/a%2Fb", FakeReply::json(200, "{}"));
        awaitTask(KanbanService().deleteTask(QStringLiteral("a/b")));
        QCOMPARE(backend->lastRequest().path, QStringLiteral("/api/kanban/tasks/a%2Fb"));
    }

    void unassignSendsNull()
    {
        backend->on("PUT", "/api/kanban/tasks/17/assign", FakeReply::json(200, "{}"));
        // No user means the key is sent with null, not left out of the body.
        awaitTask(KanbanService().assignTask(QStringLiteral("17"), std::nullopt));
        QCOMPARE(backend->lastRequest().body, QByteArray(R"({"user_id":null})"));
    }

    void usersInPageOrder()
    {
        // The ids 9, 3 and the names Bruno, Ana both run against ascending order, so sorting by
        // either would show up in the comparison.
        backend->on("GET", "/api/users",
                    FakeReply::json(200, R"({"users":[{"id":9,"nome":"Bruno"},{"id":3,"nome":"Ana"}],"total_count":2})"));
        const QList<AssignableUser> users = awaitTask(KanbanService().fetchUsers());
        QCOMPARE(users, (QList<AssignableUser>{{9, QStringLiteral("Bruno")}, {3, QStringLiteral("Ana")}}));

        // The status is the accepted 200 but users is a text. This decoding failure is reworded
        // into the one users error, unlike fetchTasks, which lets a DecodingError through.
        backend->on("GET", "/api/users", FakeReply::json(200, R"({"users":"nenhum"})"));
        QCOMPARE(awaitFailure<PlainException>(KanbanService().fetchUsers()).message(), kUsersFailed);
    }

    // A success that is not the operation's own is a refusal: a deletion
    // answered 204 (no body), as the contract below does for a creation
    // answered 200.
    void emptySuccessIsARefusal()
    {
        backend->on("DELETE", "/api/kanban/tasks/17", FakeReply::raw(204, {}, {}));
        QCOMPARE(awaitFailure<PlainException>(KanbanService().deleteTask(QStringLiteral("17"))).toString(),
                 QStringLiteral("Exception: Falha ao excluir a tarefa."));
        // updateTask appends the status and the body to its text, so an empty body leaves the
        // message ending right after "Corpo: ".
        backend->on("PUT", "/api/kanban/tasks/17", FakeReply::raw(204, {}, {}));
        QCOMPARE(awaitFailure<PlainException>(KanbanService().updateTask(task17())).toString(),
                 QStringLiteral("Exception: Falha ao atualizar a tarefa. Status: 204, Corpo: "));
    }

    // Accepted, refused at another success status (a 200 creation), at 404
    // and 500, refusals without a message, no connection, dropped: the ten
    // operations.
    void contract_data() { Contract::addRows(operations(), {500, 404}); }
    // Takes the same operations() list that contract_data made its rows from, so a row and its
    // operation cannot drift apart.
    void contract() { Contract::run(operations(), *backend, kToken); }
};

// Starts a QCoreApplication without a GUI, which gives the asynchronous calls an event loop. The
// moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(KanbanServiceTest)
#include "test_kanban_service.moc"
