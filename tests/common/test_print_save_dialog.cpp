/*
 * Exercises a print-and-save dialog for PDF bytes, from the replaceable platform output that
 * receives documents to the paging, printing and file writing the dialog offers. Apart from the
 * unreadable inputs, the tests use one three-page document built in memory, whose text stands at a
 * different height on each page, so a page can be recognised from its picture alone. The dialog is
 * driven through its child widgets, found by their text or tool tip, while printing and writing
 * are called directly as static functions. Page numbers start at 0 in the dialog and in rendering,
 * but at 1 in the spin box and in printer ranges.
 */
#include "support/recording_pdf_output.h"

#include "platform/pdf_composer.h"
#include "widgets/common/print_save_dialog.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfView>
#include <QScrollBar>
#include <QSpinBox>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

namespace {

// Three pages, each with one line of text, lower on every page.
QByteArray threePages()
{
    Pdf::Document doc;
    // Each page break is followed by a larger spacer (200, then 400), which is what lets inkHeight
    // tell the three pages apart.
    doc.addFlow(Pdf::PageFormat::a4(),
                {Pdf::Text("Página um"), Pdf::PageBreak{}, Pdf::Spacer::vertical(200), Pdf::Text("Página dois"),
                 Pdf::PageBreak{}, Pdf::Spacer::vertical(400), Pdf::Text("Página três")});
    return doc.toPdf();
}

// How far down the page its ink is, from 0 (top) to 1 (bottom).
qreal inkHeight(const QImage &rendered)
{
    // The white base matters: a fully transparent pixel read directly has a grey value of 0 and
    // would count as ink.
    QImage page(rendered.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    // The temporary painter ends with this statement, so the image is no longer being painted on
    // when its pixels are read.
    QPainter(&page).drawImage(0, 0, rendered);
    qreal sum = 0;
    int count = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 200) {
                sum += y;
                ++count;
            }
    // The mean row of the dark pixels over the height: ink on rows 100 and 200 of a 594-row page
    // gives 150 / 594, about 0.25. A page without ink gives -1, outside the normal range.
    return count ? sum / count / page.height() : -1;
}

// First button whose text matches exactly, or null when there is none.
QPushButton *button(QWidget &dialog, const QString &text)
{
    for (auto *b : dialog.findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

QToolButton *toolButton(QWidget &dialog, const QString &tip)
{
    for (auto *b : dialog.findChildren<QToolButton *>())
        if (b->toolTip() == tip)
            return b;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as tests. One ending in _data fills the table for its namesake,
// which then runs once per row.
class PrintSaveDialogTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void installedOutputReceivesTheDocument()
    {
        auto recorder = std::make_unique<RecordingPdfOutput>();
        // Taken before the move, which leaves the unique_ptr empty; it is read only while the
        // recorder is installed.
        RecordingPdfOutput *recorded = recorder.get();
        Platform::setPdfOutput(std::move(recorder));
        QWidget parent;
        const QByteArray pdf = threePages();
        Platform::pdfOutput().present(&parent, pdf, std::nullopt);
        Platform::pdfOutput().present(&parent, pdf, QStringLiteral("comprovante_troca_7.pdf"));
        QCOMPARE(recorded->presented.size(), 2);
        QCOMPARE(recorded->presented[0].pdf, pdf);
        // A missing name arrives as missing: the fallback name belongs to the dialog, not to this
        // hand-over.
        QVERIFY(!recorded->presented[0].name);
        QCOMPARE(recorded->presented[1].name.value_or(QString()), QStringLiteral("comprovante_troca_7.pdf"));
        QCOMPARE(recorded->presented[1].parent.data(), &parent);
        // The output is shared by the whole process. Null brings back the dialog-based one, as the
        // next check shows.
        Platform::setPdfOutput(nullptr);
        QVERIFY(dynamic_cast<PrintSaveDialogOutput *>(&Platform::pdfOutput()));
    }

    void offersTheDocumentName_data()
    {
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<QString>("offered");
        QTest::newRow("no name") << std::optional<QString>() << "documento.pdf";
        // An optional holding an empty string does have a value, so checking only for presence
        // would offer an empty file name.
        QTest::newRow("empty name") << std::optional<QString>(QString()) << "documento.pdf";
        QTest::newRow("receipt") << std::optional<QString>(QStringLiteral("comprovante_troca_42.pdf"))
                                 << "comprovante_troca_42.pdf";
    }

    void offersTheDocumentName()
    {
        QFETCH(std::optional<QString>, name);
        QFETCH(QString, offered);
        PrintSaveDialog dialog(threePages(), name);
        QCOMPARE(dialog.fileName(), offered);
        QVERIFY(dialog.windowTitle().contains(offered));
    }

    void showsAndPagesThroughTheDocument()
    {
        PrintSaveDialog dialog(threePages(), std::nullopt);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.isLoaded());
        QCOMPARE(dialog.pageCount(), 3);
        QCOMPARE(dialog.currentPage(), 0);
        for (const char *text : {"Imprimir", "Salvar PDF", "Fechar"})
            QVERIFY2(button(dialog, QString::fromUtf8(text)) && button(dialog, QString::fromUtf8(text))->isEnabled(),
                     text);

        QToolButton *previous = toolButton(dialog, QStringLiteral("Página anterior"));
        QToolButton *next = toolButton(dialog, QStringLiteral("Próxima página"));
        QVERIFY(previous && next);
        QVERIFY(!previous->isEnabled() && next->isEnabled());
        auto *view = dialog.findChild<QPdfView *>();
        QVERIFY(view);
        QCOMPARE(view->verticalScrollBar()->value(), 0);
        next->click();
        QCOMPARE(dialog.currentPage(), 1);
        // The page number changes at once, but the scroll position is polled because the view may
        // follow later.
        QTRY_VERIFY(view->verticalScrollBar()->value() > 0); // the view went to the page
        next->click();
        QCOMPARE(dialog.currentPage(), 2);
        QVERIFY(previous->isEnabled() && !next->isEnabled());
        previous->click();
        QCOMPARE(dialog.currentPage(), 1);
        // Page 7 is outside 0 to 2 and is ignored, not clamped: clamping would have moved to page
        // 2.
        dialog.goToPage(7);
        QCOMPARE(dialog.currentPage(), 1);

        // Scrolling by hand moves the page number along.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        QTRY_COMPARE(dialog.currentPage(), 2);
        // The spin box counts from 1, so page index 2 shows as 3.
        QCOMPARE(dialog.findChild<QSpinBox *>()->value(), 3);
        QVERIFY(!next->isEnabled());

        button(dialog, QStringLiteral("Fechar"))->click();
        QVERIFY(!dialog.isVisible());
    }

    void unreadableDocument_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("canSave");
        // Bytes that cannot be displayed can still be saved; only an empty document disables
        // saving.
        QTest::newRow("not a PDF") << QByteArray("<html>erro</html>") << true;
        QTest::newRow("no bytes") << QByteArray() << false;
    }

    void unreadableDocument()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, canSave);
        PrintSaveDialog dialog(bytes, std::nullopt);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(!dialog.isLoaded());
        QCOMPARE(dialog.pageCount(), 0);
        QVERIFY(!button(dialog, QStringLiteral("Imprimir"))->isEnabled());
        QCOMPARE(button(dialog, QStringLiteral("Salvar PDF"))->isEnabled(), canSave);
        bool messageShown = false;
        for (auto *label : dialog.findChildren<QLabel *>())
            messageShown |= label->isVisible() && label->text() == QStringLiteral("Não foi possível abrir o documento.");
        QVERIFY(messageShown);
    }

    void printsTheChosenPages_data()
    {
        // The range is stored as int and cast back to the printer's enum. From and to count from
        // 1, with 0 meaning no range is set, while the expected pages are indexes from 0: pages 2
        // to 3 become 1 and 2.
        QTest::addColumn<int>("range");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QList<int>>("printed");
        QTest::newRow("all pages") << int(QPrinter::AllPages) << 0 << 0 << QList<int>{0, 1, 2};
        QTest::newRow("pages 2 to 3") << int(QPrinter::PageRange) << 2 << 3 << QList<int>{1, 2};
        QTest::newRow("current page") << int(QPrinter::CurrentPage) << 0 << 0 << QList<int>{1};
        QTest::newRow("range past the end") << int(QPrinter::PageRange) << 5 << 6 << QList<int>();
    }

    void printsTheChosenPages()
    {
        QFETCH(int, range);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QList<int>, printed);

        QByteArray bytes = threePages();
        // The buffer points at the bytes and the document reads through the buffer, so both are
        // declared before the document and outlive it.
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument source;
        source.load(&buffer);
        QCOMPARE(source.pageCount(), 3);

        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("impresso.pdf"));
        QPrinter printer(QPrinter::HighResolution);
        // Printing to a PDF file needs no real printer and lets the result be loaded and compared.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        if (from > 0) {
            QPageRanges ranges;
            ranges.addRange(from, to);
            printer.setPageRanges(ranges);
        }
        printer.setPrintRange(QPrinter::PrintRange(range));

        QString error;
        // The 1 is the current page's index, which the "current page" row expects to be printed.
        const bool ok = PrintSaveDialog::printDocument(source, printer, 1, &error);
        // An empty expected list also means failure: a range of 5 to 6 in three pages selects
        // nothing, so the call must return false and give an error text.
        QCOMPARE(ok, !printed.isEmpty());
        if (!ok) {
            QVERIFY(!error.isEmpty());
            return;
        }
        QPdfDocument result;
        QCOMPARE(result.load(out), QPdfDocument::Error::None);
        QCOMPARE(result.pageCount(), printed.size());
        // Each printed page is the picture of the chosen page (scaled into
        // the printable area): its text stands where the original's does.
        for (int p = 0; p < printed.size(); ++p) {
            // Both pages are rendered at the same size, in A4 proportions, so their ink heights
            // are comparable.
            const qreal printedInk = inkHeight(result.render(p, QSize(420, 594)));
            const qreal originalInk = inkHeight(source.render(printed[p], QSize(420, 594)));
            // 0.05 of the height is about 30 of the 594 rows, which leaves room for the shift
            // caused by scaling.
            QVERIFY2(qAbs(printedInk - originalInk) < 0.05,
                     qPrintable(QStringLiteral("page %1: %2 / %3").arg(p).arg(printedInk).arg(originalInk)));
        }
    }

    void writesTheFile()
    {
        QTemporaryDir dir;
        const QByteArray pdf = threePages();
        const QString path = dir.filePath(QStringLiteral("documento.pdf"));
        QString error;
        QVERIFY(PrintSaveDialog::writeFile(pdf, path, &error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), pdf);

        // The folders in this path do not exist in the fresh temporary directory, so writing must
        // fail with a message instead of creating them.
        QVERIFY(!PrintSaveDialog::writeFile(pdf, dir.filePath(QStringLiteral("nao/existe/documento.pdf")), &error));
        QVERIFY(!error.isEmpty());
    }

};

// Supplies main with an application object, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(PrintSaveDialogTest)
#include "test_print_save_dialog.moc"
