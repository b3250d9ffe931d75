// The swap controllers' rules without widgets: a request list's load
// overtaken by a later one changes nothing, HR sends one decision per request
// at a time, and the doctor swap records keep their month and report each
// write.

#include "support/signed_in.h"

#include "controllers/swaps/rh_shift_change_controller.h"
#include "controllers/schedule/shift_change_records_controller.h"
#include "controllers/swaps/shift_change_requests_controller.h"
#include "providers/rh_badge_provider.h"
#include "providers/user_profile_provider.h"

#include <QDate>
#include <QSignalSpy>
#include <QTest>

namespace {

const QString kRequests = QStringLiteral("/api/shift-change-requests");
const QString kRecords = QStringLiteral("/api/escala-medica/shift-changes");
const QString kAddRecord = QStringLiteral("/api/escala-medica/shift-changes-add");

// The status goes into the JSON unescaped, so it must hold no quote or backslash. The id is put in
// first, and as digits it can't be mistaken for the second placeholder.
QByteArray request(int id, const QString &status)
{
    return QStringLiteral(R"({"id":%1,"requester_user_id":8,"requester_user_name":"Pessoa 8","status":"%2"})")
        .arg(id)
        .arg(status)
        .toUtf8();
}

// Shares the backend, profile and app messages between the two request list tests. A test declares
// its controller after the fixture, so the controller is destroyed first and its pointers to the
// profiles and the badge stay valid.
struct Fixture : SignedInProfile {
    std::unique_ptr<RhBadgeProvider> badge;   // its client takes the backend's address when made
    QList<Feedback> messages;

    bool start()
    {
        const QByteArray hrManager = SignedIn::profile(QStringLiteral("gerente"), QStringLiteral("Gestão de Pessoas (RH)"));
        if (!SignedInProfile::start(hrManager))
            return false;
        // Made only after the base has started, because the badge's client would otherwise be
        // built before the backend has an address to give.
        badge = std::make_unique<RhBadgeProvider>();
        return true;
    }
    void listen(ShiftChangeListController &list)
    {
        // The lambda has no context object, so the connection lasts as long as the list does. The
        // fixture it captures must therefore outlive the list.
        QObject::connect(&list, &ShiftChangeListController::feedback, [this](const Feedback &m) { messages.append(m); });
    }
};

QList<int> ids(const QList<ShiftChangeRequest> &requests)
{
    QList<int> found;
    for (const ShiftChangeRequest &r : requests)
        found.append(r.id);
    return found;
}

} // namespace

class ShiftChangeControllersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Whichever order the replies of two loads come in, only the later load
    // is shown before a third.
    void anOvertakenLoadChangesNothing()
    {
        Fixture f;
        QVERIFY(f.start());
        int served = 0;
        // The reply depends on how often this has run: the first run gives request 1, the second
        // an empty list and the third request 3. A final list of just id 3 can therefore come from
        // the third load alone.
        f.backend.on("GET", kRequests, [&](const RecordedRequest &) {
            ++served;
            return FakeReply::json(200, served == 2 ? QByteArray("[]") : '[' + request(served, u"approved"_qs) + ']');
        });
        ShiftChangeRequestsController requests(&f.profiles);
        f.listen(requests);
        QStringList shown;
        // Notes what a person would see each time a load settles: the message followed by the
        // number of requests. A good load of one request gives "1", since its message is empty.
        connect(&requests, &ShiftChangeListController::stateChanged, this, [&] {
            if (!requests.isLoading())
                shown.append(requests.message() + QString::number(requests.requests().size()));
        });

        // Held before the loads start, so neither reply can arrive before both requests are out.
        f.backend.hold("GET", kRequests);
        requests.load();
        requests.load();
        QVERIFY(requests.isLoading());
        // Both requests must have reached the backend before one is picked by index.
        QTRY_COMPARE(f.backend.heldCount(), 2);
        // The reply at index 1 goes out first. Index 0 then still names the other one, even if the
        // released reply has left the queue.
        f.backend.release(1);
        f.backend.release(0);
        QTRY_VERIFY(!shown.isEmpty());
        f.backend.hold("GET", kRequests, false);
        requests.load();
        // Waits on the content as well as the text, because the earlier entry may also be "1".
        QTRY_VERIFY(!shown.isEmpty() && shown.constLast() == u"1"_qs && ids(requests.requests()) == QList<int>{3});
        // One entry for the overlapping pair and one for the third load. If the overtaken reply
        // had been shown too, there would be three.
        QCOMPARE(shown.size(), 2);
        QCOMPARE(requests.viewerId(), SignedIn::userId);
        QCOMPARE(requests.requestsIn(ShiftChangeRequestsController::ApprovedTab).size(), 1);
        QVERIFY(f.messages.isEmpty());
    }

    // While a request's decision is on its way, another for it is ignored;
    // a refused one leaves the list and the badge alone, an accepted one
    // loads again and recounts.
    void hrDecidesOncePerRequestAtATime()
    {
        Fixture f;
        QVERIFY(f.start());
        // The list keeps saying the request is pending, so it can still be decided after a refusal
        // and after a reload.
        f.backend.on("GET", kRequests, FakeReply::json(200, '[' + request(1, u"pending_hr_approval"_qs) + ']'));
        // The handler captures this by reference, so changing it later switches the backend from
        // refusing to accepting without registering the route again.
        int putStatus = 409;
        f.backend.on("PUT", kRequests + "/1/status", [&](const RecordedRequest &) {
            return FakeReply::json(putStatus, R"({"message":"Já decidida."})");
        });
        f.backend.on("GET", kRequests + "/pending-hr-count", FakeReply::json(200, R"({"count":4})"));
        RhShiftChangeController approvals(&f.profiles, f.badge.get());
        f.listen(approvals);
        approvals.load();
        QTRY_COMPARE(approvals.state(), ShiftChangeListController::State::Loaded);
        QVERIFY(RhShiftChangeController::offersDecision(approvals.requests().at(0)));

        // Keeps the first decision unanswered while the next two calls are made.
        f.backend.hold("PUT", kRequests + "/1/status");
        approvals.approve(1);
        approvals.refuse(1, u"Sem cobertura"_qs);
        approvals.approve(1);
        // Read without waiting: the decision is marked as under way within the call itself, and
        // the later refusal hasn't replaced "approved".
        QCOMPARE(approvals.decisionUnderWay(1), std::optional<QString>(u"approved"_qs));
        QTRY_COMPARE(f.backend.heldCount(), 1);
        f.backend.release();
        QTRY_VERIFY(!approvals.decisionUnderWay(1));
        // The whole list is compared, so the two ignored calls must have produced no message of
        // their own. The text joins the action's prefix, the status code and the backend's
        // message.
        QCOMPARE(f.messages,
                 (QList<Feedback>{{u"Erro ao atualizar solicitação: Erro 409: Já decidida."_qs, Feedback::Error}}));
        // Still just the load made at the start: a refused decision doesn't fetch the list again.
        QCOMPARE(f.backend.requestCount("GET", kRequests), 1);
        QCOMPARE(f.backend.requestCount("GET", kRequests + "/pending-hr-count"), 0);

        f.backend.hold("PUT", kRequests + "/1/status", false);
        putStatus = 200;
        approvals.refuse(1, u"  Sem cobertura  "_qs);
        // The badge can reach 4 only through the recount, since that is the number the count route
        // serves.
        QTRY_COMPARE(f.badge->pendingCount(), 4);
        QCOMPARE(f.messages.constLast(), (Feedback{u"Solicitação recusada com sucesso."_qs, Feedback::Success}));
        // The list's reload starts beside the recount, on a connection of its own.
        QTRY_COMPARE(f.backend.requestCount("GET", kRequests), 2);
        // The first approval and this refusal. The two calls ignored in between were not queued
        // for later either.
        QCOMPARE(f.backend.requestCount("PUT", kRequests + "/1/status"), 2);
        QByteArray lastDecision;
        // The reload and the recount follow the decision, so the backend's last request isn't the
        // one wanted. The loop keeps the body of the latest PUT instead.
        for (const RecordedRequest &r : f.backend.requests())
            lastDecision = r.method == "PUT" ? r.body : lastDecision;
        // Compared byte for byte: the key order is fixed, the decider is the signed-in user 7, and
        // the blanks around the justification are sent as typed.
        QCOMPARE(lastDecision, QByteArray(R"({"status":"denied","user_id":7,"justification":"  Sem cobertura  "})"));
    }

    // ------------------------------------------------ doctor swap records

    // The first month is chosen once records came; a chosen month survives
    // every reload, also one that no longer holds it; a failed load leaves
    // no records, only its text.
    void recordsKeepTheChosenMonth()
    {
        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        // The handler reads both variables by reference, so each later reload gets whatever they
        // hold by then.
        int status = 200;
        QByteArray set = R"({"Março 2025":[{"id":1,"date":"05/03","unit":"Centro","time":"08h","from":"A","to":"B"}],)"
                         R"("Abril 2025":[{"id":3,"date":"02/04","unit":"Norte","time":"13h","from":"B","to":"C"}]})";
        backend.on("GET", kRecords, [&](const RecordedRequest &) { return FakeReply::json(status, set); });
        backend.on("GET", "/api/medicos", FakeReply::json(200, R"({"medicos": []})"));
        ShiftChangeRecordsController records;
        // The controller counts as loading from its construction, before a reload is asked for, so
        // a view doesn't show an empty state first.
        QVERIFY(records.isLoading());
        records.reload();
        QTRY_VERIFY(!records.isLoading());
        // Months stay in the order the backend sent them. Sorted by name, April would come before
        // March.
        QCOMPARE(records.records().keys(), (QStringList{u"Março 2025"_qs, u"Abril 2025"_qs}));
        QCOMPARE(records.selectedMonth(), std::optional<QString>(u"Março 2025"_qs));
        QTRY_COMPARE(records.references()->doctorsState(), ReferenceData::State::Loaded);
        QVERIFY(!records.hasDoctors());   // an empty list offers nobody

        records.chooseMonth(u"Abril 2025"_qs);
        // April disappears and March stays without records, so keeping April chosen can't depend
        // on its being in the reply.
        set = R"({"Março 2025":[]})";
        records.reload();
        // Loading must be set before reload() returns. Otherwise the wait below would pass at
        // once, with the old records still in place.
        QVERIFY(records.isLoading());
        QTRY_VERIFY(!records.isLoading());
        QCOMPARE(records.records().keys(), QStringList{u"Março 2025"_qs});
        QCOMPARE(records.selectedMonth(), std::optional<QString>(u"Abril 2025"_qs));

        status = 500;
        records.reload();
        QTRY_VERIFY(!records.isLoading());
        QCOMPARE(records.error(), std::optional<QString>(u"Erro 500: Falha ao carregar trocas de plantão."_qs));
        QVERIFY(records.records().isEmpty());
        QCOMPARE(records.selectedMonth(), std::optional<QString>(u"Abril 2025"_qs));
    }

    // Each write of a record: what it sends, and what it tells when refused
    // and when taken.
    void recordWrites_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("accepted");
        QTest::addColumn<QByteArray>("body");     // as sent, keys in order
        QTest::addColumn<QString>("refusal");     // the error's first words
        QTest::addColumn<QString>("success");     // the message when taken, if any
        // registerSwap() is given no date, so the expected body carries the current day in the
        // same dd/MM/yyyy form as the other rows.
        const QByteArray today = QDate::currentDate().toString(u"dd/MM/yyyy"_qs).toUtf8();
        QTest::newRow("add") << u"add"_qs << QByteArray("POST") << kAddRecord << 201
                             << QByteArray(R"({"date":"10/04/2031","unit":"Centro","time":"08h","from":"A","to":"B"})")
                             << u"Ocorreu um erro: "_qs << QString();
        // An edit is a POST too, but to the record's own path. The id travels in the path and is
        // absent from the body.
        QTest::newRow("edit") << u"edit"_qs << QByteArray("POST") << kRecords + u"/5"_qs << 200
                              << QByteArray(R"({"date":"10/04/2031","unit":"Centro","time":"08h","from":"A","to":"B"})")
                              << u"Ocorreu um erro: "_qs << QString();
        QTest::newRow("register") << u"register"_qs << QByteArray("POST") << kAddRecord << 201
                                  << "{\"date\":\"" + today + "\",\"unit\":\"Centro\",\"time\":\"08h\",\"from\":\"A\",\"to\":\"B\"}"
                                  << u"Erro ao registrar troca: "_qs << u"Troca de plantão registrada com sucesso!"_qs;
        // An empty body here stands for a request sent without one.
        QTest::newRow("delete") << u"delete"_qs << QByteArray("DELETE") << kRecords + u"/5"_qs << 200 << QByteArray()
                                << u"Erro ao excluir: "_qs << u"Troca de plantão excluída com sucesso!"_qs;
    }
    void recordWrites()
    {
        QFETCH(QString, write);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, accepted);
        QFETCH(QByteArray, body);
        QFETCH(QString, refusal);
        QFETCH(QString, success);

        TestStores::install();
        FakeBackend backend;
        QVERIFY(backend.start());
        // The same handler serves both runs: 500 for the first, then the row's accepted status.
        int status = 500;
        backend.on(method, path, [&](const RecordedRequest &) { return FakeReply::json(status, R"({"message":"x"})"); });
        ShiftChangeRecordsController records;
        QList<Feedback> messages;
        connect(&records, &ShiftChangeRecordsController::feedback, this, [&](const Feedback &m) { messages.append(m); });
        QSignalSpy saved(&records, &ShiftChangeRecordsController::saved);
        QSignalSpy deleted(&records, &ShiftChangeRecordsController::deleted);
        // The id 5 shows up only in the paths of the edit and delete rows; no expected body holds
        // it.
        const TrocaPlantao record{5, u"10/04/2031"_qs, u"Centro"_qs, u"08h"_qs, u"A"_qs, u"B"_qs};
        const auto run = [&] {
            if (write == u"add")
                records.addRecord(record);
            else if (write == u"edit")
                records.editRecord(record);
            else if (write == u"register")
                records.registerSwap(u"A"_qs, u"Centro"_qs, u"08h"_qs, u"B"_qs);
            else
                records.deleteRecord(record);
        };

        run();
        // Saving covers the writes that send a record. A deletion under way doesn't count as
        // saving.
        QCOMPARE(records.isSaving(), write != u"delete");
        QTRY_COMPARE(messages.size(), 1);
        QVERIFY(!records.isSaving());
        QCOMPARE(messages.first().kind, Feedback::Error);
        QVERIFY2(messages.first().text.startsWith(refusal + u"Erro 500: "_qs), qPrintable(messages.first().text));
        QCOMPARE(saved.size() + deleted.size(), 0);
        const QByteArray sent = backend.lastRequest().body;
        // Parsing and dumping removes differences in spacing but keeps the key order, which the
        // expected text relies on. An empty body isn't valid JSON, so it skips the parser.
        QCOMPARE(sent.isEmpty() ? sent : QByteArray::fromStdString(Json::parse(sent.toStdString()).dump()), body);

        messages.clear();
        status = accepted;
        run();
        // The sum lets one wait serve both kinds of write; the next check tells which signal came.
        QTRY_COMPARE(saved.size() + deleted.size(), 1);
        QCOMPARE(deleted.size(), write == u"delete" ? 1 : 0);
        QVERIFY(!records.isSaving());
        // A row with no success text expects silence, because adding and editing report through
        // the saved signal alone.
        const QList<Feedback> told = success.isEmpty() ? QList<Feedback>() : QList<Feedback>{{success, Feedback::Success}};
        QCOMPARE(messages, told);
        // One request for the refused run and one for the accepted run, so neither was repeated.
        QCOMPARE(backend.requestCount(method, path), 2);
    }
};

QTEST_MAIN(ShiftChangeControllersTest)
#include "test_shift_change_controllers.moc"
