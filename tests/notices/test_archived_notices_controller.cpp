// The archive's rules without widgets: the more-pages flag from a page of
// ten, a pager that moves only when the page has arrived, the search, and
// unarchive and delete that leave the page without a reload.

#include "support/signed_in.h"

#include "controllers/notices/archived_notices_controller.h"

#include <QSignalSpy>
#include <QTest>

namespace {

const QString kArchived = QStringLiteral("/api/notices/archived");

// A signed-in profile with the controller on top and no window. The controller is given a pointer
// to profiles, which lives in the base, and as a member of the derived struct it is destroyed
// first. The reply handler reads count and failingPages at each request, so a test can change them
// between loads.
struct Archive : SignedInProfile {
    std::unique_ptr<ArchivedNoticesController> controller;
    QList<Feedback> messages;
    int count = 25;
    QList<int> failingPages;

    bool start()
    {
        // The handler holds this, so the struct must stay where it is while requests can arrive.
        backend.on("GET", kArchived, [this](const RecordedRequest &r) {
            const int page = r.query.queryItemValue(u"page"_qs).toInt();
            if (failingPages.contains(page))
                return FakeReply::json(500, "{}");
            Json notices = Json::array();
            // With count at 25, page 2 gives ids 11 to 20 and page 3 gives 21 to 25. With count at
            // 10, page 2 would start at 11, past the end, and comes back empty with status 200.
            for (int id = (page - 1) * 10 + 1; id <= std::min(page * 10, count); ++id)
                notices.push_back({{"id", id}, {"title", "Arquivada " + std::to_string(id)}});
            return FakeReply::json(200, QByteArray::fromStdString(Json{{"notices", notices}}.dump()));
        });
        if (!SignedInProfile::start(SignedIn::profile(u"gerente"_qs)))
            return false;
        controller = std::make_unique<ArchivedNoticesController>(&profiles);
        // Connected before the first refresh, so that a failure of that load would be recorded
        // too.
        QObject::connect(controller.get(), &ArchivedNoticesController::feedback,
                         [this](const Feedback &m) { messages.append(m); });
        controller->refresh();
        return settled();
    }
    // Waits for a load that has already begun; with none running it returns true at once. A search
    // starts its load later, so a test must first wait for the request itself.
    bool settled()
    {
        return QTest::qWaitFor([this] { return !controller->isLoading(); }, TestWait::boundMs);
    }
    int loads() const { return backend.requestCount("GET", kArchived); }
};

} // namespace

class ArchivedNoticesControllerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aPageOfTenOffersTheNext_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("sizes");   // of pages 1, 2, ...
        // Exactly ten notices are the edge case: a full first page offers a next one, which turns
        // out to be empty.
        QTest::newRow("25 notices") << 25 << QList<int>{10, 10, 5};
        QTest::newRow("exactly 10") << 10 << QList<int>{10, 0};
    }
    void aPageOfTenOffersTheNext()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, sizes);
        Archive a;
        a.count = count;
        QVERIFY(a.start());
        QVERIFY(a.controller->canManage());
        QCOMPARE(a.backend.lastRequest().query.toString(), u"page=1&limit=10"_qs);
        for (int page = 1; page <= sizes.size(); ++page) {
            QCOMPARE(a.controller->page(), page);
            QCOMPARE(a.controller->notices().size(), sizes.at(page - 1));
            QCOMPARE(a.controller->canGoForward(), sizes.at(page - 1) == 10);
            QCOMPARE(a.controller->canGoBack(), page >= 2);
            // On the last page this does nothing, because canGoForward is false there. The count
            // after the loop shows it: 25 notices make three loads, not four.
            a.controller->nextPage();
            QVERIFY(a.settled());
        }
        QCOMPARE(a.loads(), int(sizes.size()));   // the last page offered no next one
        a.controller->previousPage();
        QVERIFY(a.settled());
        QCOMPARE(a.controller->page(), int(sizes.size()) - 1);
    }

    void aFailedPageKeepsThePageNumber()
    {
        Archive a;
        QVERIFY(a.start());
        // Set after the first load, so page 1 arrives and only the move to page 2 fails.
        a.failingPages = {2};
        a.controller->nextPage();
        QVERIFY(a.settled());
        QCOMPARE(a.controller->page(), 1);
        QCOMPARE(a.controller->notices().size(), 10);
        // The first page is still full, so the reader can try the next one again.
        QVERIFY(a.controller->canGoForward());
        QCOMPARE(a.messages.size(), 1);
        QVERIFY(a.messages.constFirst().text.startsWith(u"Erro ao buscar notícias: Erro 500"_qs));
        QCOMPARE(a.messages.constFirst().kind, Feedback::Plain);   // the default colours
        // "Atualizar Lista" asks for the page shown.
        a.controller->refresh();
        QVERIFY(a.settled());
        QCOMPARE(a.backend.lastRequest().query.toString(), u"page=1&limit=10"_qs);
    }

    void theSearchStartsAtPageOne()
    {
        Archive a;
        QVERIFY(a.start());
        a.controller->nextPage();
        QVERIFY(a.settled());
        // Two changes in a row lead to one request, with the later text. The loads are the first
        // page, the second page and this search, three in all.
        a.controller->setSearchText(u"ata"_qs);
        a.controller->setSearchText(u"ata final"_qs);
        QTRY_COMPARE(a.loads(), 3);
        QVERIFY(a.settled());
        // Counted again once the load has ended, in case another request followed it.
        QCOMPARE(a.loads(), 3);
        QCOMPARE(a.backend.lastRequest().query.toString(), u"page=1&limit=10&search=ata+final"_qs);
        QCOMPARE(a.controller->page(), 1);
    }

    void unarchiveAndDeleteLeaveThePage_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        // The texts are compared by their beginning, so the failures may say more after the
        // status.
        QTest::newRow("unarchived") << false << 200 << "Notícia desarquivada com sucesso!";
        QTest::newRow("unarchive fails") << false << 500 << "Falha ao desarquivar: Erro 500";
        QTest::newRow("deleted") << true << 204 << "Notícia excluída permanentemente!";
        QTest::newRow("delete refused") << true << 403 << "Falha ao excluir: Erro 403";
    }
    void unarchiveAndDeleteLeaveThePage()
    {
        QFETCH(bool, remove);
        QFETCH(int, status);
        QFETCH(QString, text);
        Archive a;
        // With a single notice, an empty list means that it was removed.
        a.count = 1;
        QVERIFY(a.start());
        // Both routes get the same status; the remove column decides which one is called.
        a.backend.on("POST", u"/api/notices/1/unarchive"_qs, FakeReply::json(status, "{}"));
        a.backend.on("DELETE", u"/api/notices/1"_qs, FakeReply::json(status, "{}"));
        // A copy, because the list it comes from changes when the action succeeds.
        const Notice only = a.controller->notices().constFirst();
        if (remove)
            a.controller->deleteNotice(only);
        else
            a.controller->unarchive(only);
        QTRY_COMPARE(a.messages.size(), 1);
        QVERIFY(a.messages.constFirst().text.startsWith(text));
        const bool ok = status < 300;
        QCOMPARE(a.messages.constFirst().kind, ok ? Feedback::Success : Feedback::Error);
        // A refused action leaves the notice in the list.
        QCOMPARE(a.controller->notices().isEmpty(), ok);
        QCOMPARE(a.loads(), 1);   // no reload
    }
};

QTEST_MAIN(ArchivedNoticesControllerTest)
#include "test_archived_notices_controller.moc"
