// The read-only notice views: the notice's content, its detail dialog, the
// pinned-notice carousel dialog and the in-app PDF viewer.

#include "support/fake_url_opener.h"
#include "support/signed_in.h"

#include "widgets/notices/carousel.h"
#include "widgets/common/network_image_label.h"
#include "widgets/notices/pdf_viewer.h"
#include "widgets/common/section_state.h"
#include "platform/url_opener.h"
#include "widgets/notices/notice_image_dialog.h"
#include "widgets/notices/notice_card_content.h"
#include "widgets/notices/notice_detail_dialog.h"
#include "widgets/notices/pinned_notices_carousel_dialog.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfView>
#include <QPdfWriter>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Builds notices from inline JSON, feeds them to the views beside a fake backend, and checks
// labels, addresses, sizes and states. A test shows a view, clicks in it and polls with the QTRY
// macros, because pictures and PDFs arrive through the event loop. PDFs leave by two routes: the
// detail dialog hands the address to the fake URL opener kept in `opener`, while the carousel
// dialog loads it in its own viewer. Dialogs made with `new` are deleted by the test while their
// window still exists.
Notice notice(const QByteArray &json) { return Notice::fromJson(Json::parse(json.toStdString())); }

// A PDF of `pages` pages.
QByteArray pdfBytes(int pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    for (int i = 0; i < pages; ++i) {
        // A painter begun on a QPdfWriter already stands on the first page, so a page is added
        // only from the second one on: for pages = 2, newPage() runs once, at i = 1.
        if (i > 0)
            writer.newPage();
        painter.drawText(100, 100, QStringLiteral("Página %1").arg(i + 1));
    }
    // Ending the painter makes the writer put the closing part of the PDF into the buffer, so
    // `bytes` is a complete document before it is returned.
    painter.end();
    return bytes;
}

// A timer that never fires by itself.
class StillTimer : public CarouselTimer {
public:
    // The interval is ignored: the timer only remembers that it was started, so no page turns
    // because time passed during a test.
    void start(int) override { active = true; }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    // Emits the tick whatever `active` says, so a test can also send one while the timer is
    // stopped.
    void fire() { Q_EMIT timeout(); }
    bool active = false;
};

QString labelText(const QWidget *root, const char *name)
{
    const auto *label = root->findChild<QLabel *>(QLatin1String(name));
    // A missing label gives a marker text that differs from an empty label's text, so a data row
    // can expect the label to be absent.
    return label ? label->text() : QStringLiteral("<none>");
}

} // namespace

class NoticeViewersTest : public QObject {
    Q_OBJECT

private:
    // Not owned: Platform holds the fake, and init() points this at a new one before each test
    // function and each data row.
    FakeUrlOpener *opener = nullptr;

private Q_SLOTS:
    void initTestCase() { SignedIn::useClinicClock(); }
    void init()
    {
        auto fake = std::make_unique<FakeUrlOpener>();
        opener = fake.get();
        Platform::setUrlOpener(std::move(fake));
    }

    void authorAndLastChangeLines_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("lastChange");   // "<none>": no line
        QTest::newRow("nothing known") << QByteArray(R"({"id":1,"title":"T"})") << "Por Desconhecido em Data indisponível"
                                       << "<none>";
        // 01:30 UTC is 22:30 of the day before in Brasília.
        QTest::newRow("local dates") << QByteArray(R"({"id":1,"title":"T","author_name":"Ana","created_at":"2025-03-06T01:30:00Z",)"
                                                   R"("updated_at":"2025-03-08T02:00:00Z","last_modified_by_name":"Rui"})")
                                     << "Por Ana em 05/03/2025" << "Última modificação por Rui em 07/03/2025";
        // updated_at alone is enough for the second line, and the missing name gets the same
        // fallback as a missing author. 12:00 UTC is 09:00 in Brasília, so the day stays 08/03.
        QTest::newRow("changed by nobody named") << QByteArray(R"({"id":1,"title":"T","updated_at":"2025-03-08T12:00:00Z"})")
                                                 << "Por Desconhecido em Data indisponível"
                                                 << "Última modificação por Desconhecido em 08/03/2025";
    }
    void authorAndLastChangeLines()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, author);
        QFETCH(QString, lastChange);
        NoticeCardContent content(notice(json), {}, {});
        QCOMPARE(labelText(&content, "noticeAuthor"), author);
        QCOMPARE(labelText(&content, "noticeLastChange"), lastChange);
        // No row carries is_pinned, image_url or pdf_url, so the pin, the picture and the PDF
        // button must not exist at all, rather than exist and be hidden.
        QVERIFY(!content.findChild<QLabel *>("pinnedIcon"));
        QVERIFY(!content.picture());
        QVERIFY(!content.findChild<QPushButton *>("pdfButton"));
    }

    void picturesAndPdfGetAbsoluteAddresses()
    {
        SignedInWindow w;
        QVERIFY(w.start());
        const QString base = w.backend.baseUrl();
        // The image path starts with a slash and the PDF path does not; both have to end up as the
        // base address, one slash and the path.
        const Notice n = notice(R"({"id":3,"title":"Semana da Saúde","is_pinned":true,"tag":"RH","tag_color":"#80FF0000",)"
                                R"("image_url":"/uploads/noticias/semana.png","pdf_url":"uploads/noticias/cal.pdf"})");
        QStringList pictures, pdfs;
        NoticeCardContent content(
            n, [&](const QString &a) { pictures << a; },
            [&](const QPoint &, const QString &a, const QString &title) { pdfs << a + "|" + title; });
        content.resize(500, 800);
        content.show();
        QVERIFY(content.findChild<QLabel *>("pinnedIcon"));
        QCOMPARE(content.picture()->address(), base + "/uploads/noticias/semana.png");
        QTRY_COMPARE(content.picture()->state(), NetworkImageLabel::State::Failed);   // nothing served: the grey box
        QTest::mouseClick(content.picture(), Qt::LeftButton);
        QCOMPARE(pictures, QStringList{base + "/uploads/noticias/semana.png"});
        QTest::mouseClick(content.findChild<QPushButton *>("pdfButton"), Qt::LeftButton);
        QCOMPARE(pdfs, QStringList{base + "/uploads/noticias/cal.pdf|Semana da Saúde"});

        // An address that brings its own scheme and host is kept as it is, without the backend's
        // base in front.
        NoticeCardContent elsewhere(notice("{\"id\":4,\"title\":\"T\",\"image_url\":\"https://cdn.example.com/a.png\"}"), {}, {});
        QCOMPARE(elsewhere.picture()->address(), u"https://cdn.example.com/a.png"_qs);
    }

    void detailDialogOpensPictureAndPdf()
    {
        SignedInWindow w;
        QVERIFY(w.start());
        const QString base = w.backend.baseUrl();
        auto *dialog = new NoticeDetailDialog(
            notice(R"({"id":3,"title":"Calendário","image_url":"/uploads/a.png","pdf_url":"/uploads/c.pdf","content":"Texto"})"),
            w.app.get());
        dialog->show();
        QTRY_VERIFY(dialog->isVisible());
        // The content takes about 60% of the window's width, give or take 24 pixels: in a window
        // 1000 wide, 576 to 624 would pass.
        QVERIFY(qAbs(dialog->content()->width() - 0.6 * w.app->width()) <= 24);

        QTest::mouseClick(dialog->content()->picture(), Qt::LeftButton);
        NoticeImageDialog *picture = nullptr;
        QTRY_VERIFY((picture = w.app->findChild<NoticeImageDialog *>()));
        QCOMPARE(picture->address(), base + "/uploads/a.png");
        picture->close();

        auto *pdf = dialog->content()->findChild<QPushButton *>("pdfButton");
        QTest::mouseClick(pdf, Qt::LeftButton);
        QCOMPARE(opener->opened, QList<QUrl>{QUrl(base + "/uploads/c.pdf")});
        opener->succeed = false;
        QTest::mouseClick(pdf, Qt::LeftButton);
        QTRY_COMPARE(w.snackText(), u"Não foi possível abrir o PDF: Calendário"_qs);
        delete dialog;
    }

    void carouselFromSixHundredPixels_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("carousel");
        // The limit itself counts as wide: 600 gives the carousel, one pixel less the compact
        // form.
        QTest::newRow("600") << 600 << true;
        QTest::newRow("599") << 599 << false;
        QTest::newRow("1400") << 1400 << true;
    }
    void carouselFromSixHundredPixels()
    {
        QFETCH(int, width);
        QFETCH(bool, carousel);
        SignedInWindow w;
        QVERIFY(w.start(SignedIn::profile(), QSize(width, 800)));
        QCOMPARE(w.app->width(), width);
        auto *dialog = new PinnedNoticesCarouselDialog(
            {notice(R"({"id":1,"title":"Um"})"), notice(R"({"id":2,"title":"Dois"})")}, w.app.get(), new StillTimer);
        dialog->show();
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->isCompact(), !carousel);
        QCOMPARE(bool(dialog->carousel()), carousel);
        QTRY_COMPARE(dialog->findChildren<NoticeCardContent *>().size(), 2);
        if (!carousel) {
            QCOMPARE(dialog->geometry(), w.app->geometry());   // the whole window
        } else {
            // The carousel's content is 60% of the window both ways: 360 by 480 at width 600, 840
            // by 480 at width 1400.
            const QWidget *content = dialog->findChild<QWidget *>("carouselContent");
            QCOMPARE(content->size(), QSize(int(width * 0.6), int(800 * 0.6)));
        }
        // Closing only hides the dialog; the pointer is used again below and deleted by hand, so
        // the dialog must not delete itself on close.
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!dialog->isVisible());
        delete dialog;
    }

    // The page dots follow the carousel; a PDF opens in the application over
    // it, and the carousel does not turn meanwhile.
    void carouselDotsAndPdfViewer()
    {
        SignedInWindow w;
        QVERIFY(w.start(SignedIn::profile(), QSize(1400, 900)));
        w.backend.on("GET", "/uploads/c.pdf", FakeReply::raw(200, pdfBytes(2), "application/pdf"));
        auto *timer = new StillTimer;
        auto *dialog = new PinnedNoticesCarouselDialog(
            {notice(R"({"id":1,"title":"Um","pdf_url":"/uploads/c.pdf"})"), notice(R"({"id":2,"title":"Dois"})")},
            w.app.get(), timer);
        dialog->show();
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(dialog->currentIndex(), 0);

        QTest::mouseClick(dialog->carousel()->page(0)->findChild<QPushButton *>("pdfButton"), Qt::LeftButton);
        NoticePdfDialog *pdf = nullptr;
        QTRY_VERIFY((pdf = dialog->findChild<NoticePdfDialog *>()));
        QTRY_COMPARE(pdf->viewer()->state(), PdfViewer::State::Loaded);
        QCOMPARE(pdf->viewer()->pageCount(), 2);
        QCOMPARE(pdf->viewer()->address(), w.backend.baseUrl() + "/uploads/c.pdf");
        // 80% of the window each way: 1120 by 720.
        QCOMPARE(pdf->viewer()->size(), QSize(int(1400 * 0.8), int(900 * 0.8)));
        // The tick is sent although the viewer covers the carousel; it must be dropped, so no turn
        // is under way straight afterwards. Once the viewer is gone, the same tick turns the page
        // from 0 to 1.
        timer->fire();
        QVERIFY(!dialog->carousel()->isTurning());

        pdf->reject();
        QTRY_VERIFY(!pdf->isVisible());
        timer->fire();
        QTRY_COMPARE(dialog->currentIndex(), 1);
        delete dialog;
    }

    void pdfViewerErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");
        // The body is served as application/pdf with status 200, so only a look at its content can
        // tell that it is no PDF.
        QTest::newRow("not a PDF") << 200 << QByteArray("<html>não é PDF</html>") << "o arquivo recebido não é um PDF.";
        // This body opens with the PDF marker but holds no document, which yields a different
        // reason from a body without the marker.
        QTest::newRow("broken PDF") << 200 << QByteArray("%PDF-1.4 nada mais") << "o arquivo recebido não é um PDF válido.";
        QTest::newRow("404") << 404 << QByteArray("{}") << "Exception: Falha ao baixar o arquivo (status 404).";
    }
    void pdfViewerErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        SignedInWindow w;
        QVERIFY(w.start());
        w.backend.on("GET", "/uploads/x.pdf", FakeReply::raw(status, body, "application/pdf"));
        PdfViewer viewer;
        viewer.resize(400, 300);
        viewer.show();
        viewer.setAddress(w.backend.baseUrl() + "/uploads/x.pdf");
        // setAddress() enters Loading at once, before the event loop can deliver a reply, so this
        // check must come before any waiting.
        QCOMPARE(viewer.state(), PdfViewer::State::Loading);
        QTRY_COMPARE(viewer.state(), PdfViewer::State::Failed);
        QCOMPARE(viewer.pageCount(), 0);
        QVERIFY(!viewer.view()->isVisible());
        QCOMPARE(viewer.errorText(), reason);
        auto *shown = viewer.findChild<SectionState *>(QStringLiteral("pdfStatus"));
        QVERIFY(shown && shown->isVisible());
        // errorText() holds the reason alone; the label puts a fixed sentence and a line break
        // before it.
        QCOMPARE(shown->messageLabel()->text(), "Não foi possível carregar o PDF.\n" + reason);
    }
};

QTEST_MAIN(NoticeViewersTest)
#include "test_notice_viewers.moc"
