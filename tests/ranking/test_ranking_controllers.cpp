// The ranking tile's and the score history's rules without widgets: the
// year cap and the month filter, the history's pages of 20, the search after
// a quiet time (also when it settles during a load) and failed pages.

#include "support/signed_in.h"

#include "controllers/ranking/ranking_controller.h"
#include "controllers/ranking/ranking_history_controller.h"
#include "controllers/ranking/score_assignment_controller.h"
#include "platform/debouncer.h"

#include <QTest>

#include <algorithm>
#include <tuple>

namespace {

// Drives the ranking, history and score assignment controllers against a fake backend whose
// replies, failures and timing the tests choose. A test signs in, calls a controller, waits for
// its state or for a request count, then checks both the controller and the recorded requests.
// Held replies let a test look at a controller while a load is still under way. Where a load
// starts only after a delay, the tests wait for the request count first and for the end of loading
// second.
const QString kRanking = QStringLiteral("/api/ranking");
const QString kHistory = QStringLiteral("/api/ranking/history");
const QString kAssign = QStringLiteral("/api/ranking/assign-score");

// Manager 3 assigning scores, with what the controller said and how many
// assignments it reported.
struct Assignment : SignedInProfile {
    // The 3 is the id of the person assigning; it comes back as "assigned_by_id":3 in the request
    // body checked below.
    ScoreAssignmentController score{3};
    QList<Feedback> messages;
    int assigned = 0;

    Assignment()
    {
        // Both connections capture this, and they are made here so that whatever the controller
        // reports from its first call on is recorded.
        QObject::connect(&score, &ScoreAssignmentController::feedback,
                         [this](const Feedback &m) { messages.append(m); });
        QObject::connect(&score, &ScoreAssignmentController::assigned, [this] { ++assigned; });
    }
    bool start() { return SignedInProfile::start(SignedIn::profile(u"gerente"_qs)); }
};

// A signed-in profile with a history of count records served 20 to a page. When start() returns
// true, page 1 has been asked for and has settled, so a test begins with loads() at 1.
struct History : SignedInProfile {
    std::unique_ptr<RankingHistoryController> controller;
    QList<Feedback> messages;
    int count = 45;
    QList<int> failingPages;

    bool start()
    {
        // The handler reads count and failingPages anew for each request, so a test can change
        // them between two loads.
        backend.on("GET", kHistory, [this](const RecordedRequest &r) {
            const int page = r.query.queryItemValue(u"page"_qs).toInt();
            if (failingPages.contains(page))
                return FakeReply::json(500, "{}");
            const bool searched = r.query.hasQueryItem(u"search"_qs);
            // Whatever the search text is, it finds nothing; this makes a search result easy to
            // tell from the full list.
            const int total = searched ? 0 : count;
            Json items = Json::array();
            // Ids run on across pages: with 45 records page 2 holds 21 to 40 and page 3 holds 41
            // to min(60, 45) = 45. With a total of 0 the loop does not run and the page is empty.
            for (int id = (page - 1) * 20 + 1; id <= std::min(page * 20, total); ++id)
                items.push_back({{"id", id}, {"user_name", "Pessoa " + std::to_string(id)}, {"score_assigned", 10},
                                 {"assigned_by_name", "Rui"}});
            return FakeReply::json(200, QByteArray::fromStdString(Json{{"items", items}, {"total_count", total}}.dump()));
        });
        if (!SignedInProfile::start(SignedIn::profile(u"gerente"_qs)))
            return false;
        controller = std::make_unique<RankingHistoryController>();
        // Connected before start(), so that a failure of the very first page would be recorded
        // too.
        QObject::connect(controller.get(), &RankingHistoryController::feedback,
                         [this](const Feedback &m) { messages.append(m); });
        controller->start();
        return settled();
    }
    bool settled()
    {
        // Returns at once when nothing is loading. After a step that sends its request only later,
        // such as a typed search, wait for loads() to rise before calling this.
        return QTest::qWaitFor([this] { return !controller->isLoading(); }, TestWait::boundMs);
    }
    // Counts requests when they reach the backend, so failed ones and those whose reply is still
    // held are included.
    int loads() const { return backend.requestCount("GET", kHistory); }
    int rows() const { return controller->model()->rowCount(); }
};

} // namespace

class RankingControllersTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ----------------------------------------------------------- ranking

    void theYearNeverPassesTheCurrentOne()
    {
        SignedInProfile s;
        s.backend.on("GET", kRanking, FakeReply::json(200, R"([{"id":1,"name":"Ana","score":3}])"));
        QVERIFY(s.start());
        // The second argument supplies today's date. Fixing it at 14 March 2025 makes the first
        // month, the first year and the year cap the same on whatever day the test runs.
        RankingController ranking(nullptr, [] { return QDate(2025, 3, 14); });
        ranking.load();
        QTRY_COMPARE(ranking.state(), RankingController::State::Loaded);
        QCOMPARE(s.backend.lastRequest().query.toString(), u"month=3&year=2025"_qs);
        QCOMPARE(ranking.title(), u"Ranking de Março de 2025"_qs);
        QVERIFY(!ranking.canGoToNextYear());

        // 2025 is already the current year, so the step is capped and the year stays; the request
        // count below shows that it reloads all the same.
        ranking.changeYear(+1);
        QCOMPARE(ranking.year(), 2025);
        ranking.changeYear(-1);
        QVERIFY(ranking.canGoToNextYear());
        ranking.changeYear(-1);
        QCOMPARE(ranking.year(), 2023);
        ranking.changeMonth(std::nullopt);
        // Five requests: load(), three changeYear() calls, the capped one included, and
        // changeMonth(). A change that made the capped step send nothing would have to lower this
        // to 4.
        QTRY_COMPARE(s.backend.requestCount("GET", kRanking), 5);
        QTRY_COMPARE(ranking.state(), RankingController::State::Loaded);
        // Loads sent together may reach the backend in any order.
        const auto asked = [&s](const QString &query) {
            return std::any_of(s.backend.requests().begin(), s.backend.requests().end(),
                               [&](const RecordedRequest &r) { return r.query.toString() == query; });
        };
        QVERIFY(asked(u"year=2023"_qs));
        QCOMPARE(ranking.title(), u"Ranking Anual de 2023"_qs);
        ranking.changeYear(+1);
        ranking.changeYear(+1);
        ranking.changeYear(+1);
        QCOMPARE(ranking.year(), 2025);
        // From 2023 the three steps give 2024, 2025 and 2025 again, each with its own request: 5 +
        // 3 = 8.
        QTRY_COMPARE(s.backend.requestCount("GET", kRanking), 8);
        // After eight replies of one user each there is still one user: a load replaces the list
        // instead of adding to it.
        QCOMPARE(ranking.ranking().size(), 1);
    }

    void aFailureIsShownInPlaceWithTheStatus()
    {
        SignedInProfile s;
        s.backend.on("GET", kRanking, FakeReply::json(500, R"({"message":"x"})"));
        QVERIFY(s.start());
        RankingController ranking;
        ranking.load();
        QTRY_COMPARE(ranking.state(), RankingController::State::Failed);
        // For a status of 500 the text is the controller's own; the "x" sent by the server does
        // not appear in it.
        QCOMPARE(ranking.message(), u"Erro ao carregar ranking: Erro 500: Falha ao carregar o ranking."_qs);
    }

    // Of two loads under way only the later one lands.
    void anOvertakenLoadIsDropped()
    {
        SignedInProfile s;
        // The two replies differ in length, one user with a month and two without, so the size of
        // the list tells which load landed.
        s.backend.on("GET", kRanking, [](const RecordedRequest &r) {
            return FakeReply::json(200, r.query.hasQueryItem(u"month"_qs) ? R"([{"id":1,"score":1}])"
                                                                           : R"([{"id":2,"score":2},{"id":3,"score":0}])");
        });
        QVERIFY(s.start());
        s.backend.hold("GET", kRanking);
        RankingController ranking;
        ranking.load();
        ranking.changeMonth(std::nullopt);
        QTRY_COMPARE(s.backend.heldCount(), 2);
        // The yearly load is answered first and the monthly one after it, so the overtaken reply
        // arrives when the state is already Loaded and could still overwrite the list.
        s.backend.release(1);
        QTRY_COMPARE(ranking.state(), RankingController::State::Loaded);
        s.backend.release(0);
        QTest::qWait(100);   // nothing to wait for: the monthly reply must change nothing
        QCOMPARE(ranking.ranking().size(), 2);
    }

    // ----------------------------------------------------------- history

    // 45 records: 20, 20 and 5, then no more pages.
    void pagesOfTwentyAreAppended()
    {
        History h;
        QVERIFY(h.start());
        QCOMPARE(h.backend.lastRequest().query.toString(), u"page=1&limit=20"_qs);
        // Each step holds the rows, the last loaded page and whether more can be loaded. 45
        // records at 20 a page round up to 3 pages, known from the first reply on.
        const QList<std::tuple<int, int, bool>> steps{{20, 1, true}, {40, 2, true}, {45, 3, false}};
        for (const auto &step : steps) {
            QCOMPARE(h.rows(), std::get<0>(step));
            QCOMPARE(h.controller->lastLoadedPage(), std::get<1>(step));
            QCOMPARE(h.controller->totalPages(), 3);
            QCOMPARE(h.controller->hasMore(), std::get<2>(step));
            QCOMPARE(h.controller->canGoBack(), std::get<1>(step) >= 2);
            // The first two passes load pages 2 and 3. The third finds no further page, so
            // settled() returns at once and the request count stays at 3.
            h.controller->reachedEnd();
            QVERIFY(h.settled());
        }
        QCOMPARE(h.loads(), 3);   // the end of the last page asks for nothing

        // "Anterior" starts again from page 1; the label reads 0 until it arrives.
        h.backend.hold("GET", kHistory);
        h.controller->previousPage();
        QCOMPARE(h.rows(), 0);
        QCOMPARE(h.controller->lastLoadedPage(), 0);
        QCOMPARE(h.controller->totalPages(), 3);
        h.controller->nextPage();   // ignored while the page is under way
        h.controller->refresh();
        QTRY_COMPARE(h.backend.heldCount(), 1);
        h.backend.release();
        QVERIFY(h.settled());
        QCOMPARE(h.rows(), 20);
        // Three pages plus the one request of previousPage(); nextPage() and refresh() added none.
        QCOMPARE(h.loads(), 4);
        QCOMPARE(h.backend.lastRequest().query.toString(), u"page=1&limit=20"_qs);
    }

    void aFailedPageKeepsTheItemsAndIsAskedForAgain()
    {
        History h;
        QVERIFY(h.start());
        h.failingPages = {2};
        h.controller->reachedEnd();
        QVERIFY(h.settled());
        QCOMPARE(h.rows(), 20);
        QCOMPARE(h.controller->hasMore(), true);
        // The current page is the one asked for, even though it failed and only the rows of page 1
        // are there.
        QCOMPARE(h.controller->currentPage(), 2);
        QCOMPARE(h.messages.size(), 1);
        QCOMPARE(h.messages.first().kind, Feedback::Error);
        QCOMPARE(h.messages.first().text,
                 u"Erro ao carregar histórico: Erro 500: Falha ao carregar o histórico do ranking."_qs);
        h.failingPages.clear();
        h.controller->reachedEnd();
        QVERIFY(h.settled());
        QCOMPARE(h.rows(), 40);
        // The retry asks for page 2 again. Had the failure moved the controller on to page 3,
        // records 21 to 40 would be missing from the list.
        QCOMPARE(h.backend.lastRequest().query.queryItemValue(u"page"_qs), u"2"_qs);
    }

    void aSearchWaitsForQuiet()
    {
        History h;
        QVERIFY(h.start());
        // Goes to page 2 first, so that the search has to return to page 1 by itself.
        h.controller->reachedEnd();
        QVERIFY(h.settled());
        for (const QString &typed : {u"a"_qs, u"an"_qs, u"ana"_qs})
            h.controller->setSearchText(typed);
        // Two pages and one search make 3: the three texts set in a row lead to a single request,
        // which carries the last of them.
        QTRY_COMPARE(h.loads(), 3);
        QVERIFY(h.settled());
        QCOMPARE(h.backend.lastRequest().query.toString(), u"page=1&limit=20&search=ana"_qs);
        // Nothing found: no pages, an empty list.
        QCOMPARE(h.rows(), 0);
        QCOMPARE(h.controller->totalPages(), 0);
        QVERIFY(!h.controller->hasMore());
        QVERIFY(!h.controller->isSearching());

        // Clearing the text is a search like any other: it waits for quiet, then loads page 1
        // without the search parameter.
        h.controller->setSearchText(QString());
        QTRY_COMPARE(h.loads(), 4);
        QVERIFY(h.settled());
        QCOMPARE(h.backend.lastRequest().query.toString(), u"page=1&limit=20"_qs);
        QCOMPARE(h.rows(), 20);
    }

    // A search that settles while a page is under way runs once it arrived.
    void aSearchDuringALoadRunsAfterIt()
    {
        History h;
        QVERIFY(h.start());
        h.backend.hold("GET", kHistory);
        h.controller->reachedEnd();
        QTRY_COMPARE(h.backend.heldCount(), 1);
        h.controller->setSearchText(u"ana"_qs);
        const Debouncer *quiet = h.controller->findChild<Debouncer *>();
        // Makes sure the quiet time is really running; without this the wait on the next line
        // could pass before the text was ever taken up.
        QVERIFY(quiet && quiet->isPending());
        QTRY_VERIFY(!quiet->isPending());   // the search settled during the load
        // Page 1 and the held page 2 only: the settled search has sent nothing while the load is
        // under way.
        QCOMPARE(h.loads(), 2);
        // Holding ends before the release, so that the search request that follows is answered at
        // once; otherwise settled() would run into its time limit.
        h.backend.hold("GET", kHistory, false);
        h.backend.release();
        QTRY_COMPARE(h.loads(), 3);
        QVERIFY(h.settled());
        QCOMPARE(h.backend.lastRequest().query.toString(), u"page=1&limit=20&search=ana"_qs);
        // Neither the 20 rows of page 1 nor those of the late page 2 are left under the search,
        // which finds nothing.
        QCOMPARE(h.rows(), 0);
    }

    // ----------------------------------------------------------- scores

    void reasonsWriteTheirPoints()
    {
        // Needs no backend or sign-in, since choosing a reason only changes the controller's own
        // state. Index 6 is the custom reason: it empties the points so that they can be typed.
        ScoreAssignmentController score(3);
        score.selectReason(0);
        QCOMPARE(score.pointsText(), u"50"_qs);
        QVERIFY(!score.isCustom());
        score.selectReason(2);
        QCOMPARE(score.pointsText(), u"25"_qs);
        score.selectReason(6);
        QVERIFY(score.isCustom());
        QCOMPARE(score.pointsText(), QString());
        score.setPointsText(u"-15"_qs);
        score.selectReason(5);   // a fixed reason overwrites what was typed
        QCOMPARE(score.pointsText(), u"10"_qs);
        QVERIFY(!score.isCustom());
    }

    void anAssignmentIsSentOnceAndReported()
    {
        Assignment s;
        s.backend.on("GET", kRanking, FakeReply::json(200, R"([{"id":12,"name":"Ana","score":0}])"));
        s.backend.on("POST", kAssign, FakeReply::json(200, "{}"));
        QVERIFY(s.start());
        ScoreAssignmentController &score = s.score;
        const QList<Feedback> &messages = s.messages;
        // A reference and not a copy: QTRY_COMPARE reads it again and again until the signal has
        // raised it.
        const int &assigned = s.assigned;
        score.loadEmployees();
        QTRY_COMPARE(score.employeesState(), ScoreAssignmentController::EmployeesState::Loaded);
        // The employees come from the ranking path without month or year, so the list does not
        // depend on the filter of the tile.
        QCOMPARE(s.backend.lastRequest().query.toString(), QString());
        QCOMPARE(score.employees().first().displayName(), u"Ana - Sem função"_qs);

        score.selectReason(6);
        score.setPointsText(u"-20"_qs);
        score.assign(12, u"Atrasos"_qs);
        // Busy is set inside assign() itself, before a reply can arrive; the second call is
        // dropped because of it.
        QVERIFY(score.isBusy());
        score.assign(12, u"Atrasos"_qs);   // a second press while busy
        QTRY_COMPARE(assigned, 1);
        QVERIFY(!score.isBusy());
        QCOMPARE(s.backend.requestCount("POST", kAssign), 1);
        // Compared byte for byte, so the order of the keys counts too, and the typed "-20" has to
        // go out as a number without quotes.
        QCOMPARE(s.backend.lastRequest().body,
                 QByteArray(R"({"user_id":12,"score":-20,"justification":"Atrasos","assigned_by_id":3})"));
        QCOMPARE(messages, (QList<Feedback>{{u"Pontuação atribuída com sucesso!"_qs, Feedback::Success}}));
    }

    void aFailedAssignmentKeepsTheEntries_data()
    {
        QTest::addColumn<QString>("points");
        QTest::addColumn<QByteArray>("reply");   // empty: nothing is sent
        QTest::addColumn<QString>("message");
        QTest::newRow("refused with a message")
            << u"30"_qs << QByteArray(R"({"message":"Colaborador não encontrado."})")
            << u"Falha ao atribuir pontuação: Erro 404: Colaborador não encontrado."_qs;
        QTest::newRow("refused without one")
            << u"30"_qs << QByteArray("{}") << u"Falha ao atribuir pontuação: Erro 404: Falha ao atribuir pontuação."_qs;
        QTest::newRow("not a whole number")
            << u"-"_qs << QByteArray() << u"Falha ao atribuir pontuação: a pontuação deve ser um número inteiro."_qs;
    }
    void aFailedAssignmentKeepsTheEntries()
    {
        QFETCH(QString, points);
        QFETCH(QByteArray, reply);
        QFETCH(QString, message);
        Assignment s;
        // Registered for the row with the empty reply as well, where it stays unused: "-" fails
        // the check for a whole number before a request is made.
        s.backend.on("POST", kAssign, FakeReply::json(404, reply));
        QVERIFY(s.start());
        ScoreAssignmentController &score = s.score;
        const QList<Feedback> &messages = s.messages;
        const int &assigned = s.assigned;
        score.selectReason(6);
        score.setPointsText(points);
        // An empty justification does not hold the assignment back: the rows with 30 points still
        // send their one request.
        score.assign(12, QString());
        QTRY_COMPARE(messages.size(), 1);
        QCOMPARE(messages.first(), (Feedback{message, Feedback::Error}));
        QCOMPARE(assigned, 0);
        QVERIFY(!score.isBusy());
        // The typed points stay after a failure, so they can be corrected or sent again without
        // typing them anew.
        QCOMPARE(score.pointsText(), points);
        QCOMPARE(s.backend.requestCount("POST", kAssign), reply.isEmpty() ? 0 : 1);
    }
};

// Runs with a QCoreApplication only, so nothing used here may create a widget.
QTEST_GUILESS_MAIN(RankingControllersTest)
#include "test_ranking_controllers.moc"
