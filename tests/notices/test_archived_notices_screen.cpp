// The archive page: an empty page after the first keeps the search and
// "Anterior", the two empty texts, unarchive and a confirmed delete that
// leave the page without a reload, a failed load, and who gets the controls.

#include "support/signed_in.h"

#include "controllers/notices/archived_notices_controller.h"
#include "widgets/notices/archived_notices_screen.h"
#include "widgets/common/app_alert_dialog.h"
#include "widgets/common/navigator.h"
#include "widgets/common/progress_ring.h"
#include "widgets/common/snack_bar.h"
#include "widgets/notices/notice_list_view.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

const QString kArchived = QStringLiteral("/api/notices/archived");

// The archive page in a signed-in window. count and failing are read at each request, so a test
// can change what the next load gets. failing affects the list alone; the other routes have
// replies of their own.
struct ArchivePage : SignedInWindow {
    ArchivedNoticesScreen *screen = nullptr;
    int count = 10;
    bool failing = false;

    bool open(const QString &cargo = QStringLiteral("admin"))
    {
        backend.on("GET", kArchived, [this](const RecordedRequest &r) {
            if (failing)
                return FakeReply::json(500, "{}");
            const int page = r.query.queryItemValue(u"page"_qs).toInt();
            const bool searching = r.query.hasQueryItem(u"search"_qs);
            Json notices = Json::array();
            // A search finds nothing whatever its text. Otherwise page 2 of ten notices starts at
            // id 11 and is empty, while with 25 it holds ids 11 to 20.
            for (int id = (page - 1) * 10 + 1; !searching && id <= std::min(page * 10, count); ++id)
                notices.push_back({{"id", id}, {"title", "Arquivada " + std::to_string(id)}});
            // The list is sent as a bare array here, where the controller's own test wraps it in
            // an object under "notices"; the controller reads both.
            return FakeReply::json(200, QByteArray::fromStdString(notices.dump()));
        });
        if (!start(SignedIn::profile(cargo)))
            return false;
        screen = build<ArchivedNoticesScreen>(Routes::archivedNotices);
        app->navigator()->push(screen);
        return settled();
    }
    // Usable only once screen is set, since it asks the screen's controller. It waits for the
    // network as well, so that other requests of the window have ended too. A search that hasn't
    // started its request yet isn't noticed.
    bool settled()
    {
        return QTest::qWaitFor([this] { return !screen->controller()->isLoading() && network.idle(); }, TestWait::boundMs);
    }
    int loads() const { return backend.requestCount("GET", kArchived); }
};

} // namespace

class ArchivedNoticesScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void anEmptyLastPageIsNoDeadEnd()
    {
        ArchivePage a;
        QVERIFY(a.open());
        ArchivedNoticesScreen *s = a.screen;
        QCOMPARE(s->list()->notices().size(), 10);
        QCOMPARE(s->pageLabel()->text(), u"Página 1"_qs);
        // Ten notices fill the page, and a full page is the only sign that more may follow.
        QVERIFY(s->nextButton()->isEnabled());
        QVERIFY(!s->previousButton()->isEnabled());
        QCOMPARE(s->list()->findChildren<QPushButton *>(u"unarchiveButton"_qs).size(), 10);

        s->nextButton()->click();
        QVERIFY(a.settled());
        QVERIFY(s->emptyState()->isVisible());
        QCOMPARE(s->emptyLabel()->text(), u"Nenhuma notícia arquivada."_qs);
        QCOMPARE(s->pageLabel()->text(), u"Página 2"_qs);
        QVERIFY(s->searchField()->isVisible());
        QVERIFY(s->previousButton()->isVisible() && s->previousButton()->isEnabled());
        // An empty page offers nothing further, so "Anterior" and the search are the ways out.
        QVERIFY(!s->nextButton()->isEnabled());

        s->previousButton()->click();
        QVERIFY(a.settled());
        QCOMPARE(s->list()->notices().size(), 10);
        QVERIFY(!s->emptyState()->isVisible());

        // A search without result says so, the field still there.
        QTest::keyClicks(s->searchField(), u"xyz"_qs);
        // The request comes some time after the typing, so it is waited for before settled is
        // asked; otherwise the old state could pass as the result.
        QTRY_COMPARE(a.backend.lastRequest().query.toString(), u"page=1&limit=10&search=xyz"_qs);
        QVERIFY(a.settled());
        QCOMPARE(s->emptyLabel()->text(), u"Nenhum resultado encontrado para sua busca."_qs);
        QVERIFY(s->emptyState()->isVisible() && s->searchField()->isVisible());
    }

    // "Desarquivar" leaves the page where it was; a new page is shown from
    // its top.
    void thePageKeepsItsPlaceUntilAnotherPageComes()
    {
        ArchivePage a;
        a.count = 25;
        QVERIFY(a.open());
        // Ids start at 1 and cards at 0, so notice 4 is card(3).
        a.backend.on("POST", u"/api/notices/4/unarchive"_qs, FakeReply::json(200, "{}"));
        auto *scroll = a.screen->findChild<QScrollArea *>(u"archivedNoticesScroll"_qs);
        QScrollBar *bar = scroll->verticalScrollBar();
        // Until the cards are laid out the bar has too little range, and setValue would cut the
        // position short.
        QTRY_VERIFY(bar->maximum() > 400);
        QPushButton *unarchive = a.screen->list()->card(3)->findChild<QPushButton *>(u"unarchiveButton"_qs);
        // Brings the button to about 100 pixels below the top of the visible area, away from both
        // ends of the scroll range, so that a jump in either direction would be seen.
        bar->setValue(unarchive->mapTo(scroll->widget(), QPoint(0, 0)).y() - 100);
        // Read back from the bar, since setValue keeps the value within its range.
        const int place = bar->value();
        QTest::mouseClick(unarchive, Qt::LeftButton);
        QTRY_COMPARE(a.snackText(), u"Notícia desarquivada com sucesso!"_qs);
        QCOMPARE(a.screen->list()->notices().size(), 9);
        QCOMPARE(bar->value(), place);

        // Starting from the very end makes the return to 0 a real change.
        bar->setValue(bar->maximum());
        QTest::mouseClick(a.screen->nextButton(), Qt::LeftButton);
        QVERIFY(a.settled());
        QCOMPARE(a.screen->pageLabel()->text(), u"Página 2"_qs);
        QTRY_COMPARE(bar->value(), 0);
    }

    void unarchiveAndDeleteLeaveThePage()
    {
        ArchivePage a;
        a.count = 2;
        QVERIFY(a.open());
        a.backend.on("POST", u"/api/notices/1/unarchive"_qs, FakeReply::json(200, "{}"));
        a.backend.on("DELETE", u"/api/notices/2"_qs, FakeReply::json(200, "{}"));
        // The first button belongs to notice 1, which matches the route above and leaves notice 2
        // for the delete.
        a.screen->list()->findChildren<QPushButton *>(u"unarchiveButton"_qs).constFirst()->click();
        QTRY_COMPARE(a.snackText(), u"Notícia desarquivada com sucesso!"_qs);
        QCOMPARE(a.screen->list()->notices().size(), 1);

        // Delete: "Cancelar" sends nothing; "Excluir" removes it, and the empty state shows.
        const auto askDelete = [&]() -> AppAlertDialog * {
            // Clicks the remaining card's delete button and waits for the confirmation. It gives
            // nullptr when no dialog comes, and the callers check that themselves, because QVERIFY
            // returns without a value and can't be used in a lambda that returns a pointer.
            a.screen->list()->findChildren<QPushButton *>(u"deleteButton"_qs).constFirst()->click();
            AppAlertDialog *dialog = nullptr;
            (void)QTest::qWaitFor([&] { return (dialog = a.app->findChild<AppAlertDialog *>()) != nullptr; },
                                  TestWait::boundMs);
            return dialog;
        };
        // Counted before the dialog opens, so that neither opening nor cancelling it may start a
        // request.
        const int sent = a.network.started();
        AppAlertDialog *dialog = askDelete();
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), u"Confirmar Exclusão Permanente"_qs);
        dialog->findChild<QPushButton *>(u"cancel"_qs)->click();
        // The first dialog has to be gone before the next is asked for, or findChild could return
        // the old one.
        QTRY_VERIFY(!a.app->findChild<AppAlertDialog *>());
        QCOMPARE(a.network.started(), sent);
        dialog = askDelete();
        QVERIFY(dialog);
        dialog->findChild<QPushButton *>(u"confirm"_qs)->click();
        QTRY_COMPARE(a.snackText(), u"Notícia excluída permanentemente!"_qs);
        QVERIFY(a.screen->emptyState()->isVisible());
        QCOMPARE(a.screen->emptyLabel()->text(), u"Nenhuma notícia arquivada."_qs);
        QCOMPARE(a.loads(), 1);   // no reload
    }

    void aFailedLoadKeepsTheListAndSaysSoInTheDefaultColours()
    {
        ArchivePage a;
        QVERIFY(a.open());
        // Switched on after the first load, so there is a list on screen to keep.
        a.failing = true;
        a.screen->refreshButton()->click();
        // The message is the sign that the failed reply has been handled; the checks below then
        // look at what is left.
        QTRY_VERIFY(a.snackText().startsWith(u"Erro ao buscar notícias: Erro 500"_qs));
        QCOMPARE(a.snack()->kind(), SnackBar::Kind::Default);
        QVERIFY(a.settled());
        QCOMPARE(a.screen->list()->notices().size(), 10);
        QVERIFY(a.screen->list()->isVisible());
        QCOMPARE(a.screen->pageLabel()->text(), u"Página 1"_qs);
    }

    void theControlsFollowTheRightToPost()
    {
        ArchivePage a;
        QVERIFY(a.open(u"colaborador"_qs));
        // Checked first, so that the missing buttons below can't be explained by an empty list.
        QCOMPARE(a.screen->list()->notices().size(), 10);
        QVERIFY(a.screen->list()->findChildren<QPushButton *>(u"unarchiveButton"_qs).isEmpty());
        QVERIFY(a.screen->list()->findChildren<QPushButton *>(u"deleteButton"_qs).isEmpty());
        QVERIFY(a.screen->list()->findChildren<QToolButton *>(u"pinButton"_qs).isEmpty());
    }
};

QTEST_MAIN(ArchivedNoticesScreenTest)
#include "test_archived_notices_screen.moc"
