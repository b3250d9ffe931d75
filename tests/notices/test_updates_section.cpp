// The news board as people see it: the pager and its text, the Tab order,
// what someone who may not post sees, the filters at both widths, a search without result, a
// failed page, the pin button, the picture and PDF actions, the way to the
// archive, and pulling to refresh.

#include "support/fake_url_opener.h"
#include "support/signed_in.h"
#include "support/wheel.h"

#include "controllers/notices/notice_board_controller.h"
#include "widgets/behaviour/tab_chain.h"
#include "widgets/common/navigator.h"
#include "platform/url_opener.h"
#include "widgets/notices/archived_notices_screen.h"
#include "widgets/notices/notice_list_view.h"
#include "widgets/common/choice_field.h"
#include "widgets/common/pull_to_refresh.h"
#include "widgets/notices/notice_image_dialog.h"
#include "widgets/notices/updates_section.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

namespace {

const QString kNotices = QStringLiteral("/api/notices");

QByteArray pageJson(int page, int total, int count = 10)
{
    Json notices = Json::array();
    for (int i = 1; i <= count; ++i)
        notices.push_back({{"id", page * 100 + i}, {"title", "Aviso " + std::to_string(page * 100 + i)},
                           {"tag", "RH"}, {"is_pinned", i == 1}});
    return QByteArray::fromStdString(Json{{"notices", notices}, {"total_pages", total}}.dump());
}

struct Board : SignedInWindow {
    UpdatesSection *section = nullptr;
    QScrollArea *page = nullptr;
    bool failPages = false;

    bool open(const QString &cargo, int width = 1400)
    {
        backend.on("GET", kNotices + "/tags", FakeReply::json(200, R"([{"tag":"RH"},{"tag":"TI"}])"));
        backend.on("GET", kNotices, [this](const RecordedRequest &r) {
            if (failPages)
                return FakeReply::json(500, "{}");
            if (r.query.queryItemValue(u"search"_qs) == u"nada")
                return FakeReply::json(200, R"({"notices":[],"total_pages":0})");
            return FakeReply::json(200, pageJson(r.query.queryItemValue(u"page"_qs).toInt(), 3));
        });
        backend.on("GET", kNotices + "/archived", FakeReply::json(200, "[]"));
        if (!start(SignedIn::profile(cargo), QSize(width, 900)))
            return false;
        page = new QScrollArea;
        page->setWidgetResizable(true);
        section = new UpdatesSection(profiles());
        page->setWidget(section);
        app->navigator()->push(page);
        return settled();
    }
    bool settled()
    {
        return QTest::qWaitFor([this] { return !section->board()->isLoading() && network.idle(); }, TestWait::boundMs);
    }
    int pageLoads() const { return backend.requestCount("GET", kNotices); }
    QList<QWidget *> controls(const QString &name) const { return section->list()->findChildren<QWidget *>(name); }
};

} // namespace

class UpdatesSectionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void anEditorSeesTheBoardAndItsControls()
    {
        Board b;
        QVERIFY(b.open(u"admin"_qs));
        UpdatesSection *s = b.section;
        QVERIFY(s->filtersInOneRow());
        QCOMPARE(s->searchField()->placeholderText(), u"Buscar por título..."_qs);
        QComboBox *tags = s->tagFilter()->comboBox();
        QCOMPARE(tags->count(), 3);
        QCOMPARE(tags->itemText(0), u"Todas as Tags"_qs);
        QCOMPARE(tags->currentText(), u"Todas as Tags"_qs);
        QCOMPARE(tags->itemText(2), u"TI"_qs);

        QCOMPARE(s->list()->notices().size(), 10);
        QVERIFY(s->pager()->isVisible());
        QVERIFY(!s->emptyLabel()->isVisible());
        QCOMPARE(s->pageLabel()->text(), u"Página 1 de 3"_qs);
        QVERIFY(!s->previousButton()->isEnabled());
        QVERIFY(s->nextButton()->isEnabled());
        QVERIFY(s->archiveButton() && s->archiveButton()->isVisible());
        QCOMPARE(b.controls(u"pinButton"_qs).size(), 10);
        QCOMPARE(b.controls(u"archiveButton"_qs).size(), 10);

        s->nextButton()->click();
        QVERIFY(!s->nextButton()->isEnabled());   // nothing pages while a page loads
        QVERIFY(b.settled());
        QCOMPARE(s->pageLabel()->text(), u"Página 2 de 3"_qs);
        QVERIFY(s->previousButton()->isEnabled());

        // A tag: its page 1.
        tags->setCurrentIndex(2);
        QVERIFY(b.settled());
        QCOMPARE(b.backend.lastRequest().query.toString(), u"page=1&limit=10&tag=TI"_qs);
        QCOMPARE(s->pageLabel()->text(), u"Página 1 de 3"_qs);

        // The pin button of the first card (pinned): unpinned, then page 1 again.
        b.backend.on("POST", kNotices + "/101/pin", FakeReply::json(200, "{}"));
        const int loads = b.pageLoads();
        static_cast<QToolButton *>(b.controls(u"pinButton"_qs).constFirst())->click();
        QTRY_COMPARE(b.snackText(), u"Notícia desafixada com sucesso!"_qs);
        QCOMPARE(b.snack()->kind(), SnackBar::Kind::Success);
        QTRY_COMPARE(b.pageLoads(), loads + 1);
        QVERIFY(b.settled());

        // The archive opens over the board.
        s->archiveButton()->click();
        QTRY_VERIFY(qobject_cast<ArchivedNoticesScreen *>(b.app->navigator()->currentWidget()));
        QVERIFY(b.settled());
    }

    // Tab goes through the board as it is drawn, top to bottom: the way to
    // the archive, the search, the tag filter, the cards one after another,
    // then the pager; also once another page has brought new cards.
    void tabGoesTopToBottom()
    {
        // Tab goes the window's one order, as in the application.
        TabChain::install();
        Board b;
        QVERIFY(b.open(u"admin"_qs));
        UpdatesSection *s = b.section;
        // Where a control stands, top to bottom; -1 outside the board.
        const auto place = [&](QWidget *w) {
            if (w == s->archiveButton())
                return 0;
            if (w == s->searchField())
                return 1;
            if (s->tagFilter()->isAncestorOf(w))
                return 2;
            for (int i = 0; i < s->list()->notices().size(); ++i) {
                if (s->list()->card(i)->isAncestorOf(w))
                    return 10 + i;
            }
            return s->pager()->isAncestorOf(w) ? 100 : -1;
        };
        for (int round = 0; round < 2; ++round) {
            s->archiveButton()->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(s->archiveButton()->hasFocus());
            QList<int> places{0};
            // Until it leaves the board, or comes round to its start.
            for (int step = 0; step < 200 && places.constLast() >= 0 && (step == 0 || places.constLast() != 0); ++step) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                places << place(QApplication::focusWidget());
            }
            places.removeLast();   // the first stop after the board, or the start again
            QVERIFY2(std::is_sorted(places.begin(), places.end()), qPrintable(QDebug::toString(places)));
            for (int expected : {1, 2, 10, 19, 100})
                QVERIFY2(places.contains(expected), qPrintable(QDebug::toString(places)));
            s->nextButton()->click();
            QVERIFY(b.settled());
        }
    }

    // A new page is shown from its first card: the pager, pressed at the
    // foot of the list, takes the page back up to it, whichever comes first
    // once the page is there: a layout pass of the page or anything else
    // waiting in the event loop.
    void aNewPageIsShownFromItsFirstCard_data()
    {
        QTest::addColumn<bool>("layoutFirst");
        QTest::newRow("events in turn") << false;
        QTest::newRow("layout pass first") << true;
    }
    void aNewPageIsShownFromItsFirstCard()
    {
        QFETCH(bool, layoutFirst);
        Board b;
        QVERIFY(b.open(u"admin"_qs));
        QScrollBar *bar = b.page->verticalScrollBar();
        const auto firstCardTop = [&] { return b.section->list()->card(0)->mapTo(b.page->widget(), QPoint(0, 0)).y(); };
        QTRY_VERIFY(bar->maximum() > firstCardTop() + 100);
        if (layoutFirst)
            QObject::connect(b.section->board(), &NoticeBoardController::pageArrived, b.section, [] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            });
        const struct {
            QPushButton *button;
            const char *page;
        } steps[] = {{b.section->nextButton(), "Página 2 de 3"}, {b.section->previousButton(), "Página 1 de 3"}};
        for (const auto &step : steps) {
            bar->setValue(bar->maximum());
            QTest::mouseClick(step.button, Qt::LeftButton);
            QVERIFY(b.settled());
            QCOMPARE(b.section->pageLabel()->text(), QString::fromUtf8(step.page));
            QTRY_COMPARE(bar->value(), firstCardTop() - 16);
        }
    }

    void someoneWhoMayNotPostSeesNoManagement()
    {
        Board b;
        QVERIFY(b.open(u"colaborador"_qs, 599));
        QVERIFY(!b.section->archiveButton());
        QVERIFY(!b.section->filtersInOneRow());
        QCOMPARE(b.section->list()->notices().size(), 10);
        for (const char *name : {"pinButton", "editButton", "archiveButton", "deleteButton", "actionsMenuButton"})
            QVERIFY2(b.controls(QLatin1String(name)).isEmpty(), name);
    }

    void aSearchWithoutResultAndAFailedPage()
    {
        Board b;
        QVERIFY(b.open(u"admin"_qs));
        QTest::keyClicks(b.section->searchField(), u"nada"_qs);
        QTRY_VERIFY(b.section->emptyLabel()->isVisible());
        QVERIFY(b.settled());
        QCOMPARE(b.section->emptyLabel()->text(), u"Nenhuma notícia encontrada."_qs);
        QVERIFY(!b.section->pager()->isVisible());
        QVERIFY(b.section->searchField()->isEnabled() && b.section->searchField()->isVisible());
        QCOMPARE(b.backend.lastRequest().query.toString(), u"page=1&limit=10&search=nada"_qs);

        b.section->searchField()->clear();
        QVERIFY(QTest::qWaitFor([&] { return b.section->pager()->isVisible(); }, TestWait::boundMs));
        b.failPages = true;
        b.section->nextButton()->click();
        QTRY_VERIFY(b.snackText().startsWith(u"Erro ao carregar notícias: Erro 500"_qs));
        QCOMPARE(b.snack()->kind(), SnackBar::Kind::Error);
        QCOMPARE(b.section->pageLabel()->text(), u"Página 1 de 3"_qs);
        QVERIFY(b.section->list()->isVisible());
    }

    void pictureAndPdf()
    {
        Board b;
        QVERIFY(b.open(u"colaborador"_qs));
        auto opener = std::make_unique<FakeUrlOpener>();
        FakeUrlOpener *urls = opener.get();
        Platform::setUrlOpener(std::move(opener));

        b.section->showPdfViewer(b.backend.baseUrl() + u"/uploads/ata.pdf"_qs, u"Ata"_qs);
        QCOMPARE(urls->opened.size(), 1);
        QVERIFY(!b.snack());
        urls->succeed = false;
        b.section->showPdfViewer(b.backend.baseUrl() + u"/uploads/ata.pdf"_qs, u"Ata"_qs);
        QCOMPARE(b.snackText(), u"Não foi possível abrir o PDF: Ata"_qs);
        QCOMPARE(b.snack()->kind(), SnackBar::Kind::Default);
        // Only web addresses reach the system.
        urls->succeed = true;
        b.section->showPdfViewer(u"file:///etc/passwd"_qs, u"Senhas"_qs);
        QCOMPARE(urls->opened.size(), 2);
        QCOMPARE(b.snackText(), u"Não foi possível abrir o PDF: Senhas"_qs);
        Platform::setUrlOpener(nullptr);

        b.section->showImageDialog(b.backend.baseUrl() + u"/uploads/foto.png"_qs);
        NoticeImageDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = b.app->findChild<NoticeImageDialog *>()) != nullptr);
        QCOMPARE(dialog->address(), b.backend.baseUrl() + u"/uploads/foto.png"_qs);
        dialog->closeButton()->click();
        QTRY_VERIFY(!b.app->findChild<NoticeImageDialog *>());
    }

    void pullingAtTheTopLoadsPageOneAgain()
    {
        Board b;
        QVERIFY(b.open(u"colaborador"_qs));
        b.section->nextButton()->click();
        QVERIFY(b.settled());
        const int loads = b.pageLoads();
        const QPoint at(20, 20);
        Wheel wheel;
        // Wheel steps at the top, each on its own, only scroll: page 2 stays.
        for (int step = 0; step < 4; ++step) {
            wheel.pause();
            wheel.turn(b.section, at, Wheel::notch);
            QVERIFY(!b.section->board()->isLoading());
        }
        QCOMPARE(b.section->pageLabel()->text(), u"Página 2 de 3"_qs);

        // A pull: one gesture beyond the top loads page 1 once, however long.
        wheel.pause();
        wheel.gesture(b.section, at, 3 * PullToRefresh::overscrollToRefresh / Wheel::notch);
        QTRY_COMPARE(b.pageLoads(), loads + 1);
        QVERIFY(b.settled());
        QCOMPARE(b.pageLoads(), loads + 1);
        QCOMPARE(b.section->pageLabel()->text(), u"Página 1 de 3"_qs);

        b.section->searchField()->setFocus();
        QTest::keyClick(b.section->searchField(), Qt::Key_F5);
        QTRY_COMPARE(b.pageLoads(), loads + 2);
        QVERIFY(b.settled());
    }
};

QTEST_MAIN(UpdatesSectionTest)
#include "test_updates_section.moc"
