#include "support/pdf_reader.h"
#include "utils/pdf_page_decoration.h"

#include <QtTest>

using namespace PdfPageDecoration;

class PdfPageDecorationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void pageTextCountsOverTheWholeDocument()
    {
        QCOMPARE(pageText(Pdf::PageInfo{2, 5}), u"Página 2 de 5"_qs);
    }

    void everyPageCarriesTheHeadingAboveAndItsNumberBelow()
    {
        const Pdf::Font font = clinicFont();
        const Heading heading{font, clinicLogo(), QStringLiteral("Colaboradores do Mês"),
                              QStringLiteral("Ranking de Março de 2024"), 16};
        std::vector<Pdf::Block> body;
        for (int i = 1; i <= 90; ++i)
            body.emplace_back(Pdf::Text(QStringLiteral("Linha %1").arg(i), Pdf::TextStyle{}.withFont(font)));
        Pdf::Document document;
        document.addFlow(Pdf::PageFormat::a4(), std::move(body), header(heading), footer(font));

        PdfReader pdf(document.toPdf());
        QVERIFY(pdf.pages() >= 3);
        const QSizeF a4 = Pdf::PageFormat::a4().pointSize();
        const qreal rightEdge = a4.width() - 2 * Pdf::cm;
        for (int page = 0; page < pdf.pages(); ++page) {
            const QString footerText = pageText(Pdf::PageInfo{page + 1, pdf.pages()});
            const QRectF title = pdf.find(page, QStringLiteral("Colaboradores do Mês"));
            const QRectF subtitle = pdf.find(page, QStringLiteral("Ranking de Março de 2024"));
            const QRectF line = pdf.find(page, QStringLiteral("Linha"));
            const QRectF foot = pdf.find(page, footerText);
            QVERIFY2(!title.isEmpty() && !subtitle.isEmpty() && !line.isEmpty() && !foot.isEmpty(),
                     qPrintable(pdf.rawText(page)));
            // Heading over the body, the page number under it; both right-aligned.
            QVERIFY(title.bottom() <= subtitle.top() + 1);
            QVERIFY(subtitle.bottom() + 20 <= line.top() + 1);
            QVERIFY(foot.top() > line.bottom());
            QVERIFY(foot.bottom() <= a4.height() - 2 * Pdf::cm + 1);
            for (const QRectF &right : {title, subtitle, foot})
                QVERIFY2(qAbs(right.right() - rightEdge) < 3, qPrintable(QString::number(right.right())));
        }
        // No other page number than the page's own.
        QVERIFY(!pdf.text(0).contains(PdfReader::squeezed(pageText(Pdf::PageInfo{2, pdf.pages()}))));
    }
};

QTEST_MAIN(PdfPageDecorationTest)
#include "test_pdf_page_decoration.moc"
