// The news board's rules without widgets: the first load, the pager and the
// page it asks for, the quiet time of the search, the tag filter, loads that
// overtake each other, failed loads and the writes (pin, archive, delete).

#include "support/signed_in.h"

#include "controllers/notices/notice_board_controller.h"

#include <QTest>

#include <functional>
#include <memory>
#include <optional>

namespace {

const QString kNotices = QStringLiteral("/api/notices");

// Ten notices (ids page*100 + 1 ...) and the total.
QByteArray pageJson(int page, int total, bool pinned = false)
{
    // The id carries the page: page 2 holds 201 to 210. A test can therefore tell from the first
    // id which page really landed, apart from what the pager says.
    Json notices = Json::array();
    for (int i = 1; i <= 10; ++i)
        notices.push_back({{"id", page * 100 + i}, {"title", "Aviso " + std::to_string(page * 100 + i)},
                           {"is_pinned", pinned}});
    return QByteArray::fromStdString(Json{{"notices", notices}, {"total_pages", total}}.dump());
}

// A board's controller on the fake backend, signed in as `cargo`, with what
// it said: page n answered by `pageReply(n)` out of `total` pages, those in
// `failingPages` refused.
struct BoardOnBackend : SignedInProfile {
    // Belongs to the derived struct, so it is destroyed before the base's profiles, which it
    // points to.
    std::unique_ptr<NoticeBoardController> controller;
    QList<Feedback> messages;
    // Read again for every reply, so a test may change it after construction, as pager() does
    // before start().
    int total;
    // Looked up on each request, so a page can load well at first and be refused later in the same
    // test.
    QList<int> failingPages;

    explicit BoardOnBackend(int pages) : total(pages) {}

    bool startAs(const QString &cargo, std::optional<NoticeBoardController::Options> options,
                 std::function<QByteArray(int)> pageReply)
    {
        // pageReply is captured by value because the handler is called long after startAs() has
        // returned. this is captured so that failingPages is seen as it stands at the time of the
        // request.
        backend.on("GET", kNotices, [this, pageReply](const RecordedRequest &r) {
            const int page = r.query.queryItemValue(u"page"_qs).toInt();
            if (failingPages.contains(page))
                return FakeReply::json(500, R"({"message":"falhou"})");
            return FakeReply::json(200, pageReply(page));
        });
        // On a failed sign-in the controller stays null. Tests wrap start() in QVERIFY, which ends
        // them before they use it.
        if (!SignedInProfile::start(SignedIn::profile(cargo)))
            return false;
        // Without options the one-argument constructor is used, so the news board is tested with
        // the controller's own defaults and not with a copy of them kept here.
        controller = options ? std::make_unique<NoticeBoardController>(&profiles, *options)
                             : std::make_unique<NoticeBoardController>(&profiles);
        // Connected before start(), so a message from the very first load is recorded too.
        QObject::connect(controller.get(), &NoticeBoardController::feedback,
                         [this](const Feedback &m) { messages.append(m); });
        controller->start();
        return settled();
    }
    bool settled()
    {
        // True once the controller is no longer loading, false when the bound runs out. It says
        // nothing about a superseded request: that one may still be held by the backend while this
        // returns true. Nor does it cover a write that has not yet started its reload.
        return QTest::qWaitFor([this] { return !controller->isLoading(); }, TestWait::boundMs);
    }
};

// The news board of an administrator: ten notices to a page, five pages.
struct Board : BoardOnBackend {
    Board() : BoardOnBackend(5) {}

    bool start()
    {
        // Has to be registered before startAs(), because the controller asks for the tags as part
        // of its start.
        backend.on("GET", kNotices + "/tags", FakeReply::json(200, R"([{"tag":"RH"},{"tag":"TI"}])"));
        return startAs(u"admin"_qs, std::nullopt, [this](int page) { return pageJson(page, total); });
    }
    QList<RecordedRequest> pageRequests() const
    {
        // The exact path leaves out "/tags" and the method leaves out the writes, so the count is
        // the number of page loads.
        QList<RecordedRequest> found;
        for (const RecordedRequest &r : backend.requests())
            if (r.method == "GET" && r.path == kNotices)
                found.append(r);
        return found;
    }
    // Needs at least one page request, since constLast() may not be called on an empty list.
    QString lastQuery() const { return pageRequests().constLast().query.toString(); }
    void goTo(int page)
    {
        // Moves forward only, and does nothing when the board is already on that page or past it.
        // Each page is awaited before the next turn, because on this board currentPage() changes
        // when the page lands, not when it is asked for. Pages on the way must not be in
        // failingPages, as a refused page leaves currentPage() unchanged.
        while (controller->currentPage() < page && controller->canGoForward()) {
            controller->nextPage();
            settled();
        }
    }
};

// The HR page's board: seven notices tagged "RH" to a page (ids page*100 + 1 ...),
// three pages.
struct RhBoard : BoardOnBackend {
    // Needed where a dropped reply has to be awaited: isLoading() is already false by then, so
    // settled() would return at once.
    NetworkWatch network;

    RhBoard() : BoardOnBackend(3) {}

    bool start()
    {
        return startAs(u"gerente"_qs, NoticeBoardController::rhNotices(), [this](int page) {
            Json notices = Json::array();
            // The title has no page number in it, so the third notice is "Comunicado 3" on any
            // page, while its id, 203 on page 2, does tell the page.
            for (int i = 1; i <= 7; ++i)
                notices.push_back({{"id", page * 100 + i}, {"title", "Comunicado " + std::to_string(i)}, {"tag", "RH"}});
            return QByteArray::fromStdString(Json{{"notices", notices}, {"total_pages", total}}.dump());
        });
    }
    QStringList queries() const
    {
        QStringList found;
        // The prefix match is deliberate: a request for the tag list would show up here as
        // "/tags?" and break the comparison with the expected queries. Writes are left out by
        // their method.
        for (const RecordedRequest &r : backend.requests())
            if (r.method == "GET" && r.path.startsWith(kNotices))
                found.append(r.path.mid(kNotices.size()) + u'?' + r.query.toString());
        return found;
    }
};

} // namespace

class NoticeBoardControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstLoadAsksForTheTagsThenPageOne()
    {
        Board b;
        QVERIFY(b.start());
        QCOMPARE(b.backend.requests().at(1).path, kNotices + "/tags");   // after the profile
        // The tags and the page are separate requests, and the page is asked for only once.
        QCOMPARE(b.pageRequests().size(), 1);
        QCOMPARE(b.lastQuery(), u"page=1&limit=10"_qs);
        QCOMPARE(b.controller->tagNames(), QStringList({u"RH"_qs, u"TI"_qs}));
        QCOMPARE(b.controller->notices().size(), 10);
        QCOMPARE(b.controller->currentPage(), 1);
        QCOMPARE(b.controller->totalPages(), 5);
        QVERIFY(!b.controller->canGoBack());
        QVERIFY(b.controller->canGoForward());
        QVERIFY(b.controller->canManage());
    }

    void tagsThatFailLeaveOnlyAllTags()
    {
        Board b;
        // Board::start() would register tags that succeed, so this test sets up its routes and
        // builds the controller by hand. Feedback is not connected here, which leaves messages
        // empty whatever the controller reports.
        b.backend.on("GET", kNotices + "/tags", FakeReply::json(500, "{}"));
        b.backend.on("GET", kNotices, FakeReply::json(200, pageJson(1, 1)));
        QVERIFY(b.SignedInProfile::start());
        b.controller = std::make_unique<NoticeBoardController>(&b.profiles);
        b.controller->start();
        QVERIFY(b.settled());
        QVERIFY(b.controller->tagNames().isEmpty());
        QCOMPARE(b.controller->notices().size(), 10);
    }

    void pager_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("forward");    // pages moved forward from page 1
        QTest::addColumn<bool>("back");      // then one page back
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("canBack");
        QTest::addColumn<bool>("canForward");
        QTest::newRow("one page") << 1 << 0 << false << 1 << false << false;
        // Two steps forward reach page 3 and one back gives page 2, which has neighbours on both
        // sides.
        QTest::newRow("back from page 3") << 5 << 2 << true << 2 << true << true;
        QTest::newRow("last page") << 3 << 2 << false << 3 << true << false;
    }
    void pager()
    {
        QFETCH(int, total);
        QFETCH(int, forward);
        QFETCH(bool, back);
        QFETCH(int, page);
        QFETCH(bool, canBack);
        QFETCH(bool, canForward);
        Board b;
        // Must come before start(): the total in the first reply decides whether goTo() may move
        // at all.
        b.total = total;
        QVERIFY(b.start());
        // Both filters are set before paging, so the query compared at the end shows that turning
        // pages keeps them.
        b.controller->selectTag(u"RH"_qs);
        b.controller->setSearchText(u"ata"_qs);
        // Polled because the search waits for its quiet time. Until then the last query may be the
        // one with the tag alone.
        QTRY_COMPARE(b.lastQuery(), u"page=1&limit=10&search=ata&tag=RH"_qs);
        // The request having arrived does not mean its reply has landed, so the load is awaited
        // before paging on.
        QVERIFY(b.settled());
        b.goTo(1 + forward);
        if (back) {
            b.controller->previousPage();
            QVERIFY(b.settled());
        }
        QCOMPARE(b.controller->currentPage(), page);
        QCOMPARE(b.lastQuery(), QStringLiteral("page=%1&limit=10&search=ata&tag=RH").arg(page));
        // Checks the content as well as the number: on page 2 the first id has to be 201.
        QCOMPARE(b.controller->notices().constFirst().id, page * 100 + 1);
        QCOMPARE(b.controller->canGoBack(), canBack);
        QCOMPARE(b.controller->canGoForward(), canForward);
    }

    void typingWithinTheQuietTimeSendsOneRequest()
    {
        Board b;
        QVERIFY(b.start());
        // Leaves page 1 first, as otherwise the return to page 1 after a search could not be seen.
        b.goTo(2);
        const qsizetype before = b.pageRequests().size();
        b.controller->setSearchText(u"ata"_qs);
        b.controller->setSearchText(u"ata final"_qs);
        // Passes as soon as the first new request arrives. The count is compared again once the
        // load has ended, so that a second request sent in between would be noticed.
        QTRY_COMPARE(b.pageRequests().size(), before + 1);
        QVERIFY(b.settled());
        QCOMPARE(b.pageRequests().size(), before + 1);
        // The space in the search text is sent as a plus sign.
        QCOMPARE(b.lastQuery(), u"page=1&limit=10&search=ata+final"_qs);
        QCOMPARE(b.controller->currentPage(), 1);
    }

    void aTagShowsItsFirstPage()
    {
        Board b;
        QVERIFY(b.start());
        b.goTo(4);
        b.controller->toggleExpanded(3);
        b.controller->selectTag(u"TI"_qs);
        // Checked before the load is awaited: the card folds when the tag is chosen, not when the
        // page arrives.
        QVERIFY(!b.controller->expandedIndex());
        QVERIFY(b.settled());
        QCOMPARE(b.lastQuery(), u"page=1&limit=10&tag=TI"_qs);
        QCOMPARE(b.controller->currentPage(), 1);
        // Having no tag drops the parameter from the query altogether instead of sending it empty.
        b.controller->selectTag(std::nullopt);
        QVERIFY(b.settled());
        QCOMPARE(b.lastQuery(), u"page=1&limit=10"_qs);
    }

    void pagingKeepsTheExpandedCard()
    {
        Board b;
        QVERIFY(b.start());
        b.controller->toggleExpanded(2);
        // Opening a second card closes the first, as there is a single index and not a set.
        b.controller->toggleExpanded(4);
        QCOMPARE(b.controller->expandedIndex(), std::optional<int>(4));
        b.goTo(2);
        // The index is a position on the page, not a notice id: after the turn it stands for the
        // fifth notice of page 2, another notice than before.
        QCOMPARE(b.controller->expandedIndex(), std::optional<int>(4));
        b.controller->toggleExpanded(4);
        QVERIFY(!b.controller->expandedIndex());
    }

    void aFailedPageKeepsThePager()
    {
        Board b;
        QVERIFY(b.start());
        b.goTo(3);
        // Set only now because goTo(3) has to load page 2 on its way. Going back asks for it a
        // second time, and that request is refused.
        b.failingPages = {2};
        b.controller->previousPage();
        QVERIFY(b.settled());
        QCOMPARE(b.controller->currentPage(), 3);
        QCOMPARE(b.controller->totalPages(), 5);
        // The notices of page 3 stay on show along with its number, so the list and the pager
        // still agree.
        QCOMPARE(b.controller->notices().constFirst().id, 301);
        QCOMPARE(b.messages.size(), 1);
        QCOMPARE(b.messages.constFirst().kind, Feedback::Error);
        QVERIFY(b.messages.constFirst().text.startsWith(u"Erro ao carregar notícias: Erro 500"_qs));
        // The next page is counted from 3, the page still shown, and not from the refused page 2.
        b.controller->nextPage();
        QVERIFY(b.settled());
        QCOMPARE(b.lastQuery(), u"page=4&limit=10"_qs);
        QCOMPARE(b.controller->currentPage(), 4);
    }

    void aTotalThatIsNotANumberFailsThePage()
    {
        Board b;
        QVERIFY(b.start());
        // The list is valid but the total is a string, so the reply as a whole must be refused and
        // the ten notices already shown must stay. It is registered after start(), so only the
        // next load gets it.
        b.backend.on("GET", kNotices, FakeReply::json(200, R"({"notices":[],"total_pages":"3"})"));
        b.controller->nextPage();
        QVERIFY(b.settled());
        QCOMPARE(b.controller->currentPage(), 1);
        QCOMPARE(b.controller->notices().size(), 10);
        QCOMPARE(b.messages.size(), 1);
    }

    void theLaterOfTwoLoadsLands()
    {
        Board b;
        QVERIFY(b.start());
        b.backend.hold("GET", kNotices);
        b.controller->nextPage();                  // page 2
        // Once the first request has arrived, so that the held replies
        // stand in the order of the loads.
        QTRY_COMPARE(b.backend.heldCount(), 1);
        b.controller->selectTag(u"RH"_qs);         // page 1 of RH, started later
        QTRY_COMPARE(b.backend.heldCount(), 2);
        // Held replies are numbered in order of arrival, so 1 is the newer load. It is answered
        // first, and index 0 then answers the older one.
        b.backend.release(1);
        QVERIFY(b.settled());
        b.backend.release(0);
        QTRY_COMPARE(b.backend.heldCount(), 0);
        QVERIFY(QTest::qWaitFor([&] { return b.pageRequests().size() == 3; }, TestWait::boundMs));
        // The older reply, answered last, is dropped.
        QCOMPARE(b.controller->currentPage(), 1);
        // Page 2's reply would have put 201 here, so 101 shows that the late reply did not
        // overwrite the newer one.
        QCOMPARE(b.controller->notices().constFirst().id, 101);
        QCOMPARE(b.controller->selectedTag(), std::optional<QString>(u"RH"_qs));
        QVERIFY(b.messages.isEmpty());
    }

    // A write on the third notice of page 2, unfolded: done, the board is on
    // page 1 again, folded; refused, the notice stays where it was.
    void writesOnANotice_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // Page 2 holds ids 201 to 210, so its third notice, at index 2, is 203.
        const QString pin = kNotices + "/203/pin";
        const QString archive = kNotices + "/203/archive";
        const QString remove = kNotices + "/203";
        QTest::newRow("pin") << "pin" << QByteArray("POST") << pin << 200 << "Notícia fixada com sucesso!";
        // Pinning and unpinning share method and path. Only is_pinned in the body tells them
        // apart, which the test compares separately.
        QTest::newRow("unpin") << "unpin" << QByteArray("POST") << pin << 200 << "Notícia desafixada com sucesso!";
        // The refused pin shows the backend's own message inside nested prefixes, whereas a
        // refused archive or delete shows the status with a fixed text and leaves out "sem
        // permissão".
        QTest::newRow("pin refused")
            << "pin" << QByteArray("POST") << pin << 403
            << "Erro ao fixar notícia: Exception: Erro de conexão ao fixar notícia: Exception: sem permissão";
        QTest::newRow("archived") << "archive" << QByteArray("POST") << archive << 200
                                  << "Notícia \"Aviso 203\" arquivada com sucesso.";
        QTest::newRow("archive refused") << "archive" << QByteArray("POST") << archive << 500
                                         << "Erro ao arquivar: Erro 500: Falha ao arquivar notícia";
        QTest::newRow("deleted") << "delete" << QByteArray("DELETE") << remove << 200
                                 << "Notícia \"Aviso 203\" excluída com sucesso.";
        QTest::newRow("delete refused") << "delete" << QByteArray("DELETE") << remove << 403
                                        << "Erro ao excluir: Erro 403: Falha ao deletar notícia";
    }
    void writesOnANotice()
    {
        QFETCH(QString, action);
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(QString, text);
        Board b;
        QVERIFY(b.start());
        b.goTo(2);
        // The open card is the second one and the write goes to the third, so the folding checked
        // below cannot come from the written card alone.
        b.controller->toggleExpanded(1);
        b.backend.on(method, path, FakeReply::json(status, R"({"message":"sem permissão"})"));
        const qsizetype loads = b.pageRequests().size();
        Notice notice = b.controller->notices().at(2);
        if (action == u"pin" || action == u"unpin") {
            // The notice is given the state before the action: togglePin() sends the opposite, so
            // unpinning starts from true and sends false.
            notice.is_pinned = action == u"unpin";
            b.controller->togglePin(notice);
        } else if (action == u"archive") {
            b.controller->archive(notice);
        } else {
            b.controller->deleteNotice(notice);
        }
        // The message is awaited first because a write in flight does not count as loading.
        // settled() on its own could return before the answer to the write is in.
        QTRY_COMPARE(b.messages.size(), 1);
        QVERIFY(b.settled());
        QCOMPARE(b.backend.requestCount(method, path), 1);
        // Matches both "pin" and "unpin". The only POST in these rows is the pin itself, so every
        // POST body must carry the new state.
        if (action.endsWith(u"pin"))
            for (const RecordedRequest &r : b.backend.requests())
                if (r.method == "POST")
                    QVERIFY(Json::parse(r.body.toStdString()) == Json({{"is_pinned", action == u"pin"}}));
        QCOMPARE(b.messages.constFirst().text, text);
        if (status == 200) {
            // Page 1 again, folded.
            QCOMPARE(b.messages.constFirst().kind, Feedback::Success);
            QCOMPARE(b.pageRequests().size(), loads + 1);
            QCOMPARE(b.lastQuery(), u"page=1&limit=10"_qs);
            QCOMPARE(b.controller->currentPage(), 1);
            QVERIFY(!b.controller->expandedIndex());
        } else {
            // The notice stays where it was.
            QCOMPARE(b.messages.constFirst().kind, Feedback::Error);
            // A refused write starts no reload, so page 2 and its open card are the ones from
            // before.
            QCOMPARE(b.pageRequests().size(), loads);
            QCOMPARE(b.controller->currentPage(), 2);
            QCOMPARE(b.controller->notices().at(2).id, 203);
            QCOMPARE(b.controller->expandedIndex(), std::optional<int>(1));
        }
    }

    // The HR page: page 1 of "RH", seven to a page, without the tag list;
    // a search or another tag changes nothing.
    void anRhBoardAsksForItsTagSevenToAPage()
    {
        RhBoard b;
        QVERIFY(b.start());
        QCOMPARE(b.queries(), QStringList{u"?page=1&limit=7&tag=RH"_qs});
        QCOMPARE(b.controller->notices().size(), 7);
        QCOMPARE(b.controller->currentPage(), 1);
        QCOMPARE(b.controller->totalPages(), 3);
        b.controller->setSearchText(u"férias"_qs);
        b.controller->selectTag(u"TI"_qs);
        // That nothing was sent can only be shown by waiting. A search would have gone out after
        // quietMs, and 100 ms are added to leave room for its request to arrive.
        QTest::qWait(NoticeBoardController::quietMs + 100);
        QCOMPARE(b.queries().size(), 1);
    }

    // The page turns at once, emptied until it arrives; the arrows follow
    // the page asked for and the total.
    void anRhPagerTurnsAtOnce_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("turns");
        QTest::addColumn<bool>("canBack");
        QTest::addColumn<bool>("canForward");
        QTest::newRow("1 of 1") << 1 << 0 << false << false;
        QTest::newRow("1 of 3") << 3 << 0 << false << true;
        // Two turns from page 1 end on page 3 of 3, where only the way back is open.
        QTest::newRow("3 of 3") << 3 << 2 << true << false;
    }
    void anRhPagerTurnsAtOnce()
    {
        QFETCH(int, total);
        QFETCH(int, turns);
        QFETCH(bool, canBack);
        QFETCH(bool, canForward);
        RhBoard b;
        b.total = total;
        QVERIFY(b.start());
        for (int i = 0; i < turns; ++i) {
            b.controller->nextPage();
            // Checked with no waiting in between, so the number changes in the call itself. The
            // news board, by contrast, keeps its number until the page lands.
            QCOMPARE(b.controller->currentPage(), 2 + i);
            QVERIFY(b.controller->isLoading());
            QVERIFY(b.controller->notices().isEmpty());
            QVERIFY(b.settled());
        }
        QCOMPARE(b.controller->currentPage(), 1 + turns);
        // After two turns that is 3 * 100 + 1 = 301, so the emptied list was filled by the page
        // asked for.
        QCOMPARE(b.controller->notices().constFirst().id, (1 + turns) * 100 + 1);
        QCOMPARE(b.controller->canGoBack(), canBack);
        QCOMPARE(b.controller->canGoForward(), canForward);
    }

    // Two quick turns each ask for their page; the first reply comes last
    // and changes nothing.
    void twoQuickRhTurnsShowTheLaterPage()
    {
        RhBoard b;
        QVERIFY(b.start());
        b.backend.hold("GET", kNotices);
        b.controller->nextPage();
        // The first request has to arrive before the second is sent, or the indexes given to
        // release() would not follow the order of the turns.
        QTRY_COMPARE(b.backend.heldCount(), 1);
        b.controller->nextPage();
        QTRY_COMPARE(b.backend.heldCount(), 2);
        // The second turn counts from page 2 although that page has not arrived yet.
        QCOMPARE(b.controller->currentPage(), 3);
        b.backend.release(1);
        QVERIFY(b.settled());
        QCOMPARE(b.controller->notices().constFirst().id, 301);
        b.backend.release(0);
        QTRY_COMPARE(b.backend.heldCount(), 0);
        // Taking a reply off hold does not mean it has been read. Nothing in the controller
        // changes when a dropped reply comes in, so the network is awaited before the checks that
        // follow.
        QTRY_VERIFY(b.network.idle());
        QCOMPARE(b.controller->currentPage(), 3);
        QCOMPARE(b.controller->notices().constFirst().id, 301);
        QVERIFY(!b.controller->isLoading());
    }

    // A failed page is kept as the text shown in its place; the pager stays
    // on it, so the person can turn back. No snack bar.
    void aFailedRhPageIsShownInPlace()
    {
        RhBoard b;
        QVERIFY(b.start());
        b.failingPages = {2};
        b.controller->nextPage();
        QVERIFY(b.settled());
        QCOMPARE(b.controller->currentPage(), 2);
        QCOMPARE(b.controller->totalPages(), 3);
        QVERIFY(b.controller->notices().isEmpty());
        QCOMPARE(b.controller->message(),
                 u"Erro ao carregar comunicados do RH: Erro 500: Falha ao carregar notícias"_qs);
        QVERIFY(b.messages.isEmpty());
        QVERIFY(b.controller->canGoBack());
        b.controller->previousPage();
        // Checked before the load is awaited, so the text goes away with the turn and not only
        // when page 1 arrives.
        QVERIFY(b.controller->message().isEmpty());
        QVERIFY(b.settled());
        QCOMPARE(b.controller->currentPage(), 1);
        QCOMPARE(b.controller->notices().size(), 7);
    }

    // After a write the current page loads again, emptied first, with the
    // open card kept.
    void rhWritesReloadTheCurrentPage_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<QString>("text");
        QTest::newRow("pin") << u"pin"_qs << u"Notícia fixada com sucesso!"_qs;
        QTest::newRow("archive") << u"archive"_qs << u"Notícia \"Comunicado 3\" arquivada com sucesso."_qs;
        QTest::newRow("delete") << u"delete"_qs << u"Notícia \"Comunicado 3\" excluída com sucesso."_qs;
        // A refresh reports nothing, and the empty text makes the test skip its comparison of
        // messages.
        QTest::newRow("refresh") << u"refresh"_qs << QString();
    }
    void rhWritesReloadTheCurrentPage()
    {
        QFETCH(QString, write);
        QFETCH(QString, text);
        RhBoard b;
        QVERIFY(b.start());
        b.controller->nextPage();
        QVERIFY(b.settled());
        b.controller->toggleExpanded(2);
        // All three routes are set up whatever the row, and each row uses at most one of them.
        b.backend.on("POST", kNotices + "/203/pin", FakeReply::json(200, "{}"));
        b.backend.on("POST", kNotices + "/203/archive", FakeReply::json(200, "{}"));
        b.backend.on("DELETE", kNotices + "/203", FakeReply::json(200, "{}"));
        // A copy is needed, since the controller empties its list before it reloads.
        const Notice notice = b.controller->notices().at(2);
        const qsizetype loads = b.queries().size();
        if (write == u"pin")
            b.controller->togglePin(notice);
        else if (write == u"archive")
            b.controller->archive(notice);
        else if (write == u"delete")
            b.controller->deleteNotice(notice);
        else
            b.controller->refresh();
        // Waits for the new query and not for settled(), which could be true while the write is
        // still on its way and its reload has not begun.
        QTRY_COMPARE(b.queries().size(), loads + 1);
        QVERIFY(b.settled());
        QCOMPARE(b.queries().constLast(), u"?page=2&limit=7&tag=RH"_qs);
        QCOMPARE(b.controller->currentPage(), 2);
        // Kept across the reload, whereas the news board folds its card after a write.
        QCOMPARE(b.controller->expandedIndex(), std::optional<int>(2));
        if (!text.isEmpty())
            QCOMPARE(b.messages, (QList<Feedback>{{text, Feedback::Success}}));
    }
};

QTEST_MAIN(NoticeBoardControllerTest)
#include "test_notice_board_controller.moc"
