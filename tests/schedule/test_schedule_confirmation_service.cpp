// ScheduleConfirmationItem, the checklist set and ScheduleConfirmationService
// with the ordered state writes (a quick tick then untick must end unticked
// on the backend too).

#include "support/await_task.h"
#include "support/client_contract.h"
#include "support/fake_backend.h"
#include "support/signed_in.h"
#include "support/test_env.h"

#include "models/schedule/schedule_confirmation_model.h"
#include "services/api_exception.h"
#include "services/schedule/schedule_confirmation_service.h"
#include "utils/api_constants.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Json values are compared with ==; QCOMPARE does not take them.
#define QCOMPARE_JSON(actual, expected)                                                                        \
    QVERIFY2((actual) == (expected),                                                                           \
             qPrintable(QString::fromStdString((actual).dump()) + QStringLiteral(" != ")                        \
                        + QString::fromStdString((expected).dump())))

namespace {

// init() signs the client in with this token and contract() hands the same constant to the
// harness, so both sides must keep using one value.
const QString kToken = QStringLiteral("tok-checklist");
// Has no trailing slash: the routes are appended as "/items" or "/state", and
// addressIsFixedAtCreation expects address() to equal the base URL followed by exactly this text.
const QString kBase = QStringLiteral("/api/schedule-confirmation");

// Parsing runs before fromJson sees anything, so the text must be well-formed JSON. The malformed
// rows are therefore valid JSON with a wrong shape, which is what makes the DecodingError come
// from the decoder.
ScheduleConfirmationItem item(const QByteArray &json)
{
    return ScheduleConfirmationItem::fromJson(Json::parse(json.toStdString()));
}

ChecklistSet set(const QByteArray &json) { return ChecklistSet::fromJson(Json::parse(json.toStdString())); }

using Contract::discard;

// One row holds a service call together with the request it must send and the reply it must
// accept. An empty sentBody stands for a call without a body, and refusal is the text expected for
// other statuses.
struct CallCase {
    const char *name;
    // Returns Task<void> whatever the service method yields, so that reads and writes fit one
    // table; discard() drops the value of the two reads.
    std::function<QCoro::Task<void>(const ScheduleConfirmationService &)> start;
    QByteArray method;
    QString path;
    int accepted;
    QByteArray replyBody;
    QByteArray sentBody;
    QString refusal;
};

const std::vector<CallCase> &calls()
{
    // Built once, so the returned reference stays valid for the whole run. Creating is accepted
    // with 201 and the other five calls with 200. The update row sends a title of two spaces and
    // expects it unchanged in the body, which pins that the client neither trims nor rejects it.
    static const std::vector<CallCase> list = {
        {"getConfirmationItems", [](const ScheduleConfirmationService &s) { return discard(s.getConfirmationItems()); },
         "GET", kBase + "/items", 200, "{}", "", "Falha ao buscar os itens do checklist."},
        {"getConfirmationState", [](const ScheduleConfirmationService &s) { return discard(s.getConfirmationState()); },
         "GET", kBase + "/state", 200, "{}", "", "Falha ao buscar o estado do checklist."},
        {"createConfirmationItem",
         [](const ScheduleConfirmationService &s) {
             return s.createConfirmationItem(QStringLiteral("TERÇA-FEIRA"), QStringLiteral("Conferir agenda"));
         },
         "POST", kBase + "/items", 201, "{}", R"({"day_of_week":"TERÇA-FEIRA","item_title":"Conferir agenda"})",
         "Falha ao criar item do checklist."},
        {"updateConfirmationItem",
         [](const ScheduleConfirmationService &s) { return s.updateConfirmationItem(17, QStringLiteral("  ")); },
         "PUT", kBase + "/items/17", 200, "{}", R"({"item_title":"  "})", "Falha ao atualizar item do checklist."},
        {"deleteConfirmationItem", [](const ScheduleConfirmationService &s) { return s.deleteConfirmationItem(17); },
         "DELETE", kBase + "/items/17", 200, "{}", "", "Falha ao excluir item do checklist."},
        {"postConfirmationState",
         [](const ScheduleConfirmationService &s) {
             // Passing false makes sure that an unticked state is written out as
             // "is_confirmed":false and not left out of the body.
             return s.postConfirmationState(12, QStringLiteral("SEXTA-FEIRA"), QStringLiteral("T"), false);
         },
         "POST", kBase + "/state", 200, "{}",
         R"({"user_id":12,"day_of_week":"SEXTA-FEIRA","item_title":"T","is_confirmed":false})",
         "Falha ao salvar o estado do checklist."},
    };
    return list;
}

// The calls as the contract harness drives them, each on a client created
// with the base address of the moment. A refusal is the fixed text with the
// status, the body unread; transport failures reach the caller.
const QList<Contract::Operation> &contracts()
{
    // The lambda is called on the spot, so the list is filled once, on first use, and is const
    // afterwards.
    static const QList<Contract::Operation> list = [] {
        QList<Contract::Operation> out;
        // Each operation copies its start function and builds the service inside the lambda, at
        // the moment of the call, because a service keeps the base address it was created with.
        // That service is a temporary which is gone once start returns, so the task has to finish
        // without it.
        for (const CallCase &c : calls())
            out.append({c.name, [start = c.start] { return start(ScheduleConfirmationService()); }, c.method, c.path,
                        {}, c.accepted, c.replyBody, c.sentBody, Contract::fixed(c.refusal)});
        return out;
    }();
    return list;
}

// A backend that holds every reply until the test answers it, to see which
// requests the client sends while earlier ones are still under way. Speaks
// just enough HTTP/1.1 for QNetworkAccessManager (Content-Length bodies,
// keep-alive).
class HeldBackend : public QObject {
public:
    // The socket is a QPointer, so it turns null if the connection object is deleted before the
    // test answers; answer() checks for that.
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray body;
        QPointer<QTcpSocket> socket;
        bool answered = false;
    };

    // Must succeed before baseUrl() is used, because the port is unknown until listen() has run.
    // Returns false when the server cannot listen.
    bool start()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One newConnection signal can stand for several waiting connections, so the loop
            // takes them until nextPendingConnection() returns null. A connection left behind
            // would never have its requests read.
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                // Sockets start out as children of the QTcpServer; reparenting ties their lifetime
                // to the HeldBackend instead.
                socket->setParent(this);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
            }
        });
        // Port 0 lets the system pick a free port, so parallel runs do not collide.
        return m_server.listen(QHostAddress::LocalHost, 0);
    }
    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    const QList<Request> &received() const { return m_received; }
    // The index is the arrival order and must already exist, so tests wait for received() to reach
    // the needed size before calling this.
    Json bodyJson(qsizetype index) const { return Json::parse(m_received.at(index).body.toStdString()); }
    int unanswered() const
    {
        return int(std::count_if(m_received.cbegin(), m_received.cend(), [](const Request &r) { return !r.answered; }));
    }

    // Sends the held reply for the request at that arrival index, once per request. The QVERIFY
    // checks leave this helper only: a failure is recorded, but the calling test carries on with
    // its next line.
    void answer(qsizetype index, int status = 200, const QByteArray &body = "{}")
    {
        Request &r = m_received[index];
        QVERIFY(!r.answered);
        QVERIFY(r.socket);
        r.answered = true;
        // The connection stays open after the reply, so Content-Length is what tells the client
        // where the body ends. It counts bytes, which matters for accented text.
        r.socket->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\n"
                        "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: keep-alive\r\n\r\n"
                        + body);
    }

private:
    // TCP delivers a byte stream, so one readyRead may bring part of a request or more than one.
    // Bytes are collected per socket and cut into requests once complete.
    void readFrom(QTcpSocket *socket)
    {
        QByteArray &buffer = m_buffers[socket];
        buffer += socket->readAll();
        // Goes round once per complete request and returns as soon as the rest is incomplete; the
        // leftover bytes wait in the buffer for the next readyRead.
        for (;;) {
            const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
            if (headEnd < 0)
                return;
            // Splitting at the line feed leaves a carriage return on each line, which the
            // trimmed() calls below remove.
            const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
            // Stays 0 when there is no Content-Length header, as with a GET, so such a request is
            // complete at the blank line.
            qsizetype length = 0;
            for (const QByteArray &line : lines) {
                const qsizetype colon = line.indexOf(':');
                // Header names are case-insensitive in HTTP, hence the comparison in lower case.
                if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
                    length = line.mid(colon + 1).trimmed().toLongLong();
            }
            // The 4 is the blank-line marker itself. With headEnd at 100 and a Content-Length of
            // 20, the request is complete at 124 bytes; at 123 it still waits.
            if (buffer.size() < headEnd + 4 + length)
                return;
            // The first line reads like "POST /path HTTP/1.1", so parts 0 and 1 are method and
            // path. value() gives an empty array for a missing part where at() would assert.
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            m_received.append(Request{requestLine.value(0), requestLine.value(1), buffer.mid(headEnd + 4, length),
                                      socket, false});
            // Removes exactly the request just stored, so that the loop starts again at the first
            // byte of the next one.
            buffer.remove(0, headEnd + 4 + length);
        }
    }

    QTcpServer m_server;
    // Kept per socket because the client may use several connections at once, and mixing their
    // bytes would corrupt the requests.
    QHash<QTcpSocket *, QByteArray> m_buffers;
    // In order of arrival over all connections. Entries are not removed, so an index stays valid
    // for answer() and bodyJson() throughout a test.
    QList<Request> m_received;
};

// What became of the ordered writes a test made, in the order made: each
// one's `done` records whether it ended and how.
struct Writes {
    // A null failure means success only once ended is true; before that it just means nothing has
    // been reported.
    struct Outcome {
        bool ended = false;
        std::exception_ptr failure;
    };
    // Shared with the callbacks, so an outcome stays alive for a write that ends late and does not
    // move when the vector grows.
    std::vector<std::shared_ptr<Outcome>> outcomes;

    void save(const ScheduleConfirmationService &service, int user, const QString &day, const QString &title,
              bool confirmed)
    {
        auto outcome = std::make_shared<Outcome>();
        // Stored before the write is made, so the index matches the order of the save() calls
        // however soon the callback runs.
        outcomes.push_back(outcome);
        // The null context ties the callback to no object's lifetime, so these tests hear of the
        // write even after the service is destroyed.
        service.saveConfirmationState(user, day, title, confirmed, nullptr, [outcome](std::exception_ptr failure) {
            outcome->ended = true;
            outcome->failure = failure;
        });
    }
    // Also true when no write was made, so it means something only after at least one save().
    bool allEnded() const
    {
        return std::all_of(outcomes.cbegin(), outcomes.cend(), [](const auto &o) { return o->ended; });
    }
    // Also false for a write still under way; tests wait for allEnded() before they rely on it. An
    // index out of range throws.
    bool failed(size_t index) const { return bool(outcomes.at(index)->failure); }
    // The failure of that write when it is an E.
    template<typename E>
    std::optional<E> failure(size_t index) const
    {
        // Gives nullopt both for no failure and for a failure of another type, so a test that
        // expects an E catches either case.
        const std::exception_ptr failure = outcomes.at(index)->failure;
        if (!failure)
            return std::nullopt;
        // An exception_ptr cannot be inspected directly; rethrowing it and catching by type is how
        // its contents are reached. The final catch keeps other types from escaping into the test.
        try {
            std::rethrow_exception(failure);
        } catch (const E &e) {
            return e;
        } catch (...) {
        }
        return std::nullopt;
    }
};

Json stateBody(int user, const char *day, const char *title, bool confirmed)
{
    Json j = Json::object();
    j["user_id"] = user;
    j["day_of_week"] = day;
    j["item_title"] = title;
    j["is_confirmed"] = confirmed;
    return j;
}

} // namespace

// init() and cleanup() give each test its own signed-in backend. Tests that use a HeldBackend or a
// closed port change the base URL afterwards, and must do so before they create the service.
class ScheduleConfirmationServiceTest : public QObject, SignedInClient {
    Q_OBJECT

private Q_SLOTS:
    // confirmedAtZones depends on this: it expects 08:30 local time to be 11:30 UTC, whatever zone
    // the machine is set to.
    void initTestCase() { useClinicClock(); }

    void init()
    {
        QVERIFY(signInClient(kToken));
    }
    void cleanup() { backend.reset(); }

    // --------------------------------------------------------------- item

    void title_data()
    {
        // The rows pin the order of choice: title when it has a value, then item_title, then an
        // empty string. A null counts as missing.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both: title wins") << QByteArray(R"({"title":"A","item_title":"B"})") << "A";
        QTest::newRow("title null") << QByteArray(R"({"title":null,"item_title":"B"})") << "B";
        QTest::newRow("only item_title") << QByteArray(R"({"item_title":"B"})") << "B";
        QTest::newRow("neither") << QByteArray("{}") << "";
        QTest::newRow("both null") << QByteArray(R"({"title":null,"item_title":null})") << "";
    }
    void title()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(item(json).title, expected);
    }

    void bareItem()
    {
        const ScheduleConfirmationItem i = item(R"({"item_title":"Ligar para pacientes"})");
        // A missing id must stay nullopt and not become 0, so that an item without an id can be
        // told from one that has it.
        QCOMPARE(i.id, std::nullopt);
        QVERIFY(!i.isConfirmed);
        QCOMPARE(i.confirmedBy, std::nullopt);
        QCOMPARE(i.confirmedAt, std::nullopt);
        QVERIFY(!item(R"({"is_confirmed":null})").isConfirmed);
    }

    void confirmedItem()
    {
        const ScheduleConfirmationItem i = item(
            R"({"id":4,"day_of_week":"SEGUNDA-FEIRA","item_title":"Confirmar plantões","is_confirmed":true,
                "confirmed_by":"Ana Carolina Santos","confirmed_at":"2025-03-03T11:30:00Z"})");
        QCOMPARE(i.id, std::optional<int>(4));
        QCOMPARE(i.title, QStringLiteral("Confirmar plantões"));
        QVERIFY(i.isConfirmed);
        QCOMPARE(i.confirmedBy, std::optional<QString>(QStringLiteral("Ana Carolina Santos")));
        QVERIFY(i.confirmedAt.has_value());
        // Checked apart from the value, because QDateTime equality compares instants: the same
        // moment held as local time would pass the next line too.
        QCOMPARE(i.confirmedAt->timeSpec(), Qt::UTC);
        QCOMPARE(*i.confirmedAt, QDateTime(QDate(2025, 3, 3), QTime(11, 30), Qt::UTC));
    }

    void confirmedAtZones()
    {
        // 08:30 at -03:00 is 11:30 UTC, and the decoder is expected to convert the offset form to
        // UTC. A text without a zone stays local time.
        const auto withOffset = item(R"({"confirmed_at":"2025-03-03T08:30:00-03:00"})").confirmedAt;
        QCOMPARE(withOffset->timeSpec(), Qt::UTC);
        QCOMPARE(*withOffset, QDateTime(QDate(2025, 3, 3), QTime(11, 30), Qt::UTC));
        const auto local = item(R"({"confirmed_at":"2025-03-03T08:30:00"})").confirmedAt;
        QCOMPARE(local->timeSpec(), Qt::LocalTime);
        QCOMPARE(local->time(), QTime(8, 30));
        QCOMPARE(local->toUTC().time(), QTime(11, 30));
    }

    void malformedItem_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("id as text") << QByteArray(R"({"id":"4"})");
        QTest::newRow("id decimal") << QByteArray(R"({"id":4.5})");
        // Fails although item_title is usable: the fallback covers a null or missing title, not
        // one of the wrong type.
        QTest::newRow("title a number") << QByteArray(R"({"title":3,"item_title":"B"})");
        QTest::newRow("item_title a list") << QByteArray(R"({"item_title":["B"]})");
        // Numbers and texts are not converted to a truth value; anything but a boolean, null or a
        // missing key is an error.
        QTest::newRow("is_confirmed 1") << QByteArray(R"({"is_confirmed":1})");
        QTest::newRow("is_confirmed text") << QByteArray(R"({"is_confirmed":"true"})");
        QTest::newRow("confirmed_by a number") << QByteArray(R"({"confirmed_by":7})");
        QTest::newRow("confirmed_at not a date") << QByteArray(R"({"confirmed_at":"03/03 08:30"})");
        QTest::newRow("confirmed_at a number") << QByteArray(R"({"confirmed_at":1741000000})");
        QTest::newRow("not an object") << QByteArray(R"("item")");
    }
    void malformedItem()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(DecodingError, item(json));
    }

    // -------------------------------------------------------- checklist set

    void setKeepsTheReplysOrder()
    {
        const ChecklistSet s = set(R"({"DOMINGO":[{"item_title":"d1"}],"SEGUNDA-FEIRA":[{"item_title":"s1"},{"item_title":"s2"}],
                                      "FERIADO":[],"SÁBADO":[{"title":"sa1"}]})");
        // The reply's order is neither alphabetical nor that of a full week, so sorting of either
        // kind would show up here.
        QCOMPARE(s.days(), (QStringList{"DOMINGO", "SEGUNDA-FEIRA", "FERIADO", "SÁBADO"}));
        QCOMPARE(s.items(QStringLiteral("SEGUNDA-FEIRA")).size(), 2);
        QCOMPARE(s.items(QStringLiteral("SEGUNDA-FEIRA"))[1].title, QStringLiteral("s2"));
        // items() gives an empty list both for a day without items and for an unknown day;
        // contains() is what tells them apart.
        QVERIFY(s.contains(QStringLiteral("FERIADO")));
        QVERIFY(s.items(QStringLiteral("FERIADO")).isEmpty());
        QVERIFY(!s.contains(QStringLiteral("TERÇA-FEIRA")));
        QVERIFY(s.items(QStringLiteral("TERÇA-FEIRA")).isEmpty());
    }

    void emptySet() { QVERIFY(set("{}").isEmpty()); }

    void setChangesInPlace()
    {
        ChecklistSet s = set(R"({"SEGUNDA-FEIRA":[{"item_title":"a"}],"TERÇA-FEIRA":[]})");
        // find() points at the list inside the set, so a change through it shows in items(). For a
        // day that is not there it returns null, and callers must check.
        QList<ScheduleConfirmationItem> *monday = s.find(QStringLiteral("SEGUNDA-FEIRA"));
        QVERIFY(monday);
        (*monday)[0].isConfirmed = true;
        QVERIFY(s.items(QStringLiteral("SEGUNDA-FEIRA"))[0].isConfirmed);
        QCOMPARE(s.find(QStringLiteral("QUARTA-FEIRA")), nullptr);
        // Inserting a day that exists keeps its place, while a new day goes to the end:
        // SEGUNDA-FEIRA stays first and DOMINGO comes last.
        s.insert(QStringLiteral("SEGUNDA-FEIRA"), {});
        s.insert(QStringLiteral("DOMINGO"), {});
        QCOMPARE(s.days(), (QStringList{"SEGUNDA-FEIRA", "TERÇA-FEIRA", "DOMINGO"}));
    }

    void malformedSet_data()
    {
        // A null day is an error, not an empty list, and one bad item rejects the whole set even
        // when the items before it are good.
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("a list") << QByteArray(R"([{"item_title":"a"}])");
        QTest::newRow("day not an array") << QByteArray(R"({"SEGUNDA-FEIRA":{"item_title":"a"}})");
        QTest::newRow("day null") << QByteArray(R"({"SEGUNDA-FEIRA":null})");
        QTest::newRow("element not an object") << QByteArray(R"({"SEGUNDA-FEIRA":["a"]})");
        QTest::newRow("one bad item") << QByteArray(R"({"SEGUNDA-FEIRA":[{"item_title":"a"},{"id":"2"}]})");
    }
    void malformedSet()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(DecodingError, set(json));
    }

    // ------------------------------------------------------------ the calls

    // Every call: accepted, refused (another success status, 500, 204, the
    // bodies without a message), no connection, a connection dropped.
    void contract_data() { Contract::addRows(contracts(), {500, 204}); }
    void contract() { Contract::run(contracts(), *backend, kToken); }

    void readsGiveTheSets()
    {
        backend->on("GET", kBase + "/items", FakeReply::json(200, R"({"QUINTA-FEIRA":[{"id":3,"item_title":"Agenda"}],"QUARTA-FEIRA":[]})"));
        backend->on("GET", kBase + "/state", FakeReply::json(200, R"({"QUINTA-FEIRA":[{"item_title":"Agenda","is_confirmed":true,"confirmed_by":"Ana"}]})"));
        const ScheduleConfirmationService service;
        // Both tasks are made before either is awaited, so the two reads overlap and each must
        // still end up with its own reply.
        auto itemsTask = service.getConfirmationItems();
        auto stateTask = service.getConfirmationState();   // both at once
        const ChecklistSet items = awaitTask(std::move(itemsTask));
        const ChecklistSet state = awaitTask(std::move(stateTask));
        QCOMPARE(items.days(), (QStringList{"QUINTA-FEIRA", "QUARTA-FEIRA"}));
        QCOMPARE(items.items(QStringLiteral("QUINTA-FEIRA"))[0].id, std::optional<int>(3));
        QVERIFY(state.items(QStringLiteral("QUINTA-FEIRA"))[0].isConfirmed);
        QCOMPARE(state.items(QStringLiteral("QUINTA-FEIRA"))[0].id, std::nullopt);
    }

    void badRepliesReachTheCaller_data()
    {
        QTest::addColumn<QByteArray>("body");
        // Chooses the expected exception: true for text that is not JSON at all (FormatException),
        // false for valid JSON of the wrong shape (DecodingError).
        QTest::addColumn<bool>("format");
        QTest::newRow("not json") << QByteArray("ok") << true;
        QTest::newRow("a list") << QByteArray("[]") << false;
        QTest::newRow("day not an array") << QByteArray(R"({"DOMINGO":1})") << false;
        QTest::newRow("bad item") << QByteArray(R"({"DOMINGO":[{"is_confirmed":"sim"}]})") << false;
    }
    void badRepliesReachTheCaller()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, format);
        backend->on("GET", kBase + "/items", FakeReply::json(200, body));
        const ScheduleConfirmationService service;
        if (format)
            awaitFailure<FormatException>(service.getConfirmationItems());
        else
            awaitFailure<DecodingError>(service.getConfirmationItems());
    }

    void addressIsFixedAtCreation()
    {
        const ScheduleConfirmationService service;
        QCOMPARE(service.address(), backend->baseUrl() + kBase);
        // The base URL now leads to a port where nothing listens. The read below can succeed only
        // if the service kept the address it was created with.
        ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        backend->on("GET", kBase + "/items", FakeReply::json(200, "{}"));
        awaitTask(service.getConfirmationItems());
        QCOMPARE(backend->requests().size(), 1);
    }

    void saveSendsExactlyTheFourKeys()
    {
        backend->on("POST", kBase + "/state", FakeReply::json(200, "{}"));
        const ScheduleConfirmationService service;
        Writes writes;
        writes.save(service, 12, QStringLiteral("SEXTA-FEIRA"), QStringLiteral("T"), false);
        QTRY_VERIFY(writes.allEnded());
        QVERIFY(!writes.failed(0));
        const Json body = Json::parse(backend->lastRequest().body.toStdString());
        QCOMPARE_JSON(body, stateBody(12, "SEXTA-FEIRA", "T", false));
        QCOMPARE(body.size(), size_t(4));
        // Pins the key order as well: user_id must be written first.
        QCOMPARE(QString::fromStdString(body.begin().key()), QStringLiteral("user_id"));
    }

    // ----------------------------------------------------- ordered writes

    void writesForOneItemWaitForTheEarlierReply()
    {
        HeldBackend held;
        QVERIFY(held.start());
        // Must come after start(), which fixes the port, and before the service is created, which
        // fixes its address.
        ApiConstants::setBaseUrl(held.baseUrl());
        const ScheduleConfirmationService service;
        const QString monday = QStringLiteral("SEGUNDA-FEIRA");
        const QString agenda = QStringLiteral("Conferir agenda");

        Writes writes;
        // Outcomes 0 to 2 belong to the one item, as true, false, true; outcome 3 belongs to the
        // other item. The checks at the end use these indexes.
        writes.save(service, 7, monday, agenda, true);
        writes.save(service, 7, monday, agenda, false);
        writes.save(service, 7, monday, agenda, true);
        writes.save(service, 7, monday, QStringLiteral("Outro item"), true);
        // The count covers the write under way as well as the two that wait behind it.
        QCOMPARE(service.pendingStateWrites(monday, agenda), 3);
        QCOMPARE(service.pendingStateWrites(monday, QStringLiteral("Outro item")), 1);

        // The first write of the item and the write of another item go out
        // side by side; the item's later writes wait.
        QTRY_COMPARE(held.received().size(), 2);
        // A third request sent too early could arrive slightly after the first two, so the test
        // gives it time to show up before counting again.
        QTest::qWait(300);
        QCOMPARE(held.received().size(), 2);
        // The two requests may arrive in either order, so the item's own write is found by its
        // body rather than by a fixed index.
        qsizetype first = -1;
        for (qsizetype i = 0; i < 2; ++i) {
            QCOMPARE(held.received()[i].path, QByteArray("/api/schedule-confirmation/state"));
            if (held.bodyJson(i) == stateBody(7, "SEGUNDA-FEIRA", "Conferir agenda", true))
                first = i;
            else
                QCOMPARE_JSON(held.bodyJson(i), stateBody(7, "SEGUNDA-FEIRA", "Outro item", true));
        }
        QVERIFY(first >= 0);

        held.answer(first);
        // Answering the first write releases just the next one, the false; the wait after it shows
        // that the third still holds back.
        QTRY_COMPARE(held.received().size(), 3);
        QCOMPARE_JSON(held.bodyJson(2), stateBody(7, "SEGUNDA-FEIRA", "Conferir agenda", false));
        QTest::qWait(200);
        QCOMPARE(held.received().size(), 3);

        // A refused write does not stop the ones after it.
        held.answer(2, 500, R"({"message":"falhou"})");
        QTRY_COMPARE(held.received().size(), 4);
        QCOMPARE_JSON(held.bodyJson(3), stateBody(7, "SEGUNDA-FEIRA", "Conferir agenda", true));
        held.answer(3);
        // Of the indexes 0 and 1 this is the one that is not first, so the other item's write.
        // Held until now, it shows that the item's queue moved on without it.
        held.answer(1 - first);

        QTRY_VERIFY(writes.allEnded());
        QVERIFY(!writes.failed(0));
        const std::optional<ApiException> refused = writes.failure<ApiException>(1);
        QVERIFY(refused);
        // The reply's own message "falhou" must not appear; the refusal text is fixed and the
        // status comes along separately.
        QCOMPARE(refused->message(), QStringLiteral("Falha ao salvar o estado do checklist."));
        QCOMPARE(refused->statusCode(), std::optional<int>(500));
        QVERIFY(!writes.failed(2));
        QVERIFY(!writes.failed(3));
        QCOMPARE(service.pendingStateWrites(monday, agenda), 0);
        QCOMPARE(service.pendingStateWrites(monday, QStringLiteral("Outro item")), 0);
    }

    // When a write ends, only the writes after it still count: the count
    // tells whether that write was the item's latest word.
    void aWriteThatEndsNoLongerCounts()
    {
        backend->on("POST", kBase + "/state", FakeReply::json(200, "{}"));
        const ScheduleConfirmationService service;
        const QString day = QStringLiteral("QUINTA-FEIRA");
        const QString title = QStringLiteral("Agenda");
        QList<int> pendingAtEnd;
        for (bool confirmed : {true, false, true})
            service.saveConfirmationState(7, day, title, confirmed, nullptr,
                                          [&](std::exception_ptr) { pendingAtEnd << service.pendingStateWrites(day, title); });
        QTRY_COMPARE(pendingAtEnd.size(), 3);
        // Three writes are made before any ends. When the first ends two remain, then one, then
        // none, so a callback that reads 0 knows its write was the last.
        QCOMPARE(pendingAtEnd, (QList<int>{2, 1, 0}));
    }

    void rapidTogglingEndsInTheLastState()
    {
        QList<QByteArray> bodies;
        // The handler records bodies as they arrive, so the list shows the order seen by the
        // backend and not the order of the callbacks.
        backend->on("POST", kBase + "/state", [&bodies](const RecordedRequest &r) {
            bodies.append(r.body);
            return FakeReply::json(200, "{}");
        });
        const ScheduleConfirmationService service;
        Writes writes;
        // Even values of i tick and odd ones untick, so the twelfth write, with i at 11, leaves
        // the item unticked.
        for (int i = 0; i < 12; ++i)
            writes.save(service, 7, QStringLiteral("QUARTA-FEIRA"), QStringLiteral("Agenda"), i % 2 == 0);
        QTRY_VERIFY(writes.allEnded());
        QCOMPARE(bodies.size(), 12);
        for (int i = 0; i < 12; ++i)
            QCOMPARE_JSON(Json::parse(bodies[i].toStdString()), stateBody(7, "QUARTA-FEIRA", "Agenda", i % 2 == 0));
        QCOMPARE_JSON(Json::parse(bodies.last().toStdString())["is_confirmed"], Json(false));
    }

    void writesOutliveTheirClient()
    {
        HeldBackend held;
        QVERIFY(held.start());
        ApiConstants::setBaseUrl(held.baseUrl());
        auto service = std::make_unique<ScheduleConfirmationService>();
        Writes writes;
        writes.save(*service, 3, QStringLiteral("DOMINGO"), QStringLiteral("Plantão"), true);
        writes.save(*service, 3, QStringLiteral("DOMINGO"), QStringLiteral("Plantão"), false);
        // At this point neither write has been answered. Both must still be sent, which means the
        // queue cannot depend on the service object that filled it.
        service.reset();

        // A new client (the screen opened again) joins the same order.
        const ScheduleConfirmationService again;
        writes.save(again, 3, QStringLiteral("DOMINGO"), QStringLiteral("Plantão"), true);
        // Counts the two writes of the destroyed client too, so the order is shared between
        // service objects.
        QCOMPARE(again.pendingStateWrites(QStringLiteral("DOMINGO"), QStringLiteral("Plantão")), 3);

        QTRY_COMPARE(held.received().size(), 1);
        held.answer(0);
        QTRY_COMPARE(held.received().size(), 2);
        held.answer(1);
        QTRY_COMPARE(held.received().size(), 3);
        held.answer(2);
        QTRY_VERIFY(writes.allEnded());
        QCOMPARE_JSON(held.bodyJson(0)["is_confirmed"], Json(true));
        QCOMPARE_JSON(held.bodyJson(1)["is_confirmed"], Json(false));
        QCOMPARE_JSON(held.bodyJson(2)["is_confirmed"], Json(true));
    }

    // A write's `done` belongs to the object that made it: once that object
    // is gone, the write still goes out but tells nobody.
    void doneOnlyWhileItsContextLives()
    {
        HeldBackend held;
        QVERIFY(held.start());
        ApiConstants::setBaseUrl(held.baseUrl());
        const ScheduleConfirmationService service;
        int told = 0;
        auto context = std::make_unique<QObject>();
        service.saveConfirmationState(3, QStringLiteral("SÁBADO"), QStringLiteral("Plantão"), true, context.get(),
                                      [&told](std::exception_ptr) { ++told; });
        // Waits until the request is out, so the context is destroyed in the middle of the write
        // and not before it starts.
        QTRY_COMPARE(held.received().size(), 1);
        context.reset();
        held.answer(0);
        // The callback must stay silent, so the count falling to 0 is the sign that the write has
        // ended; checking told any earlier would prove nothing.
        QTRY_COMPARE(service.pendingStateWrites(QStringLiteral("SÁBADO"), QStringLiteral("Plantão")), 0);
        QCOMPARE(told, 0);
    }

    void transportFailuresDoNotBlockTheItem()
    {
        ApiConstants::setBaseUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort()));
        // Created after the base URL points to the closed port, since the address is taken at
        // creation.
        const ScheduleConfirmationService down;
        Writes writes;
        writes.save(down, 1, QStringLiteral("SÁBADO"), QStringLiteral("x"), true);
        writes.save(down, 1, QStringLiteral("SÁBADO"), QStringLiteral("x"), false);
        QTRY_VERIFY(writes.allEnded());
        QVERIFY(writes.failure<ClientException>(0));
        // The second write ends with its own connection failure, which shows that it was tried
        // after the first failed and did not stay queued.
        QVERIFY(writes.failure<ClientException>(1));
        QCOMPARE(down.pendingStateWrites(QStringLiteral("SÁBADO"), QStringLiteral("x")), 0);
    }

    void markAllWritesRunSideBySide()
    {
        HeldBackend held;
        QVERIFY(held.start());
        ApiConstants::setBaseUrl(held.baseUrl());
        const ScheduleConfirmationService service;
        Writes writes;
        // User and day are the same for all three and just the title differs, so the title must be
        // part of what separates one queue from another.
        for (const char *title : {"a", "b", "c"})
            writes.save(service, 2, QStringLiteral("TERÇA-FEIRA"), QString::fromLatin1(title), true);
        QTRY_COMPARE(held.received().size(), 3);   // one per item, none waits
        // No reply goes out until all three requests have arrived, so a write that waited for
        // another would have made the count above time out.
        for (qsizetype i = 0; i < 3; ++i)
            held.answer(i);
        QTRY_VERIFY(writes.allEnded());
    }
};

// Runs without a GUI but still with an application object, whose event loop the sockets, the
// network replies and the QTRY waits depend on.
QTEST_GUILESS_MAIN(ScheduleConfirmationServiceTest)

#undef QCOMPARE_JSON
#include "test_schedule_confirmation_service.moc"
