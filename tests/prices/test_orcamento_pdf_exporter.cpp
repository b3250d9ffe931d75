// The budget read back from its PDF: both summaries, the rounded discount
// percentage beside the exact amount, and many rows over several pages with
// the heading, the table's heading row and the page number on each.

#include "support/pdf_reader.h"

#include "controllers/prices/price_table_rules.h"
#include "utils/orcamento_pdf_exporter.h"

#include <QRegularExpression>
#include <QtTest>

namespace {

// Builds budgets from generated price rows, composes each into a PDF dated 4 March 2025 and reads
// the pages' text back. The budgets go through the same selection and totals rules as the price
// table, so a wrong total shows up here as well as a wrong layout. The expected page texts are
// written without spaces because the reader returns them that way; the discount's own text is also
// checked straight from the exporter, with its spaces and its non-breaking space.
OrcamentoPdfExporter::Budget budgetOf(int rows, double discount)
{
    QList<ProcedimentoDesconto> all;
    QList<int> selected;
    for (int i = 1; i <= rows; ++i) {
        ProcedimentoDesconto row;
        row.id = i;
        // The number is padded to three digits because the selection orders rows by name:
        // unpadded, 10 would come before 9. The page checks also count on the three digits.
        row.procedimentoNome = QStringLiteral("Procedimento %1").arg(i, 3, 10, QLatin1Char('0'));
        // Two rows at 40 and 50 make 80 in cash and 100 by card, the base of the figures expected
        // in the summaries.
        row.precoAvistaPix = 40;
        row.precoCartao = 50;
        all.append(row);
        selected.append(i);
    }
    const PriceRules::Selection chosen = PriceRules::Selection::choose(all, selected);
    const PriceRules::Totals totals = PriceRules::Totals::of(chosen, discount);
    // The fields are filled by position, and several neighbours are doubles that would swap
    // without a compile error. The fourth is the card total before the discount, the fifth and
    // sixth are the totals after it.
    return {totals.instalments, chosen.rows, discount, chosen.cartao, totals.cartao, totals.pix, totals.instalment};
}

} // namespace

class OrcamentoPdfExporterTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void summaries_data()
    {
        QTest::addColumn<double>("discount");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // A card total of 100 gives two instalments of 50.
        QTest::newRow("no discount") << 0.0
                                     << QStringList{"TotalEspécie/PIX:R$80,00", "TotalCartão:R$100,00",
                                                    "SugestãoParcelado:2xR$50,00"}
                                     << QStringList{"Desconto:", "(comdesc.)", "SemDesconto"};
        // The amount comes from the exact 12.5 %, so 100 loses 12.50, while the percentage beside
        // it is rounded to 13. The 87.50 left is too little for two instalments of 50.
        QTest::newRow("12.5 %") << 12.5
                                << QStringList{"TotalCartão(SemDesconto):R$100,00", "Desconto:-R$12,50(13%)",
                                               "TotalEspécie/PIX(comdesc.):R$70,00",
                                               "TotalCartão(comdesc.):R$87,50", "SugestãoParcelado:1xR$87,50"}
                                << QStringList{};
        // A negative discount raises the total, 100 to 110, but gets no discount line.
        QTest::newRow("negative: plain summary") << -10.0
                                                 << QStringList{"TotalCartão:R$110,00", "2xR$55,00"}
                                                 << QStringList{"Desconto:"};
    }
    void summaries()
    {
        QFETCH(double, discount);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        PdfReader pdf(OrcamentoPdfExporter::compose(budgetOf(2, discount), QDate(2025, 3, 4)));
        QCOMPARE(pdf.pages(), 1);
        const QString text = pdf.text(0);
        QVERIFY2(text.contains(u"OrçamentodeProcedimentosData:04/03/2025"_qs), qPrintable(text));
        for (const QString &line : present)
            QVERIFY2(text.contains(line), qPrintable(line + QStringLiteral(" in ") + text));
        for (const QString &line : absent)
            QVERIFY2(!text.contains(line), qPrintable(line));
        QVERIFY(text.contains(u"Observações:Esteorçamentotemvalidadede30dias."_qs));
    }

    void manyRowsFlowOverPages()
    {
        PdfReader pdf(OrcamentoPdfExporter::compose(budgetOf(120, 0), QDate(2025, 3, 4)));
        // A lower bound leaves the exact place of the page breaks open.
        QVERIFY(pdf.pages() >= 3);
        int rowsSeen = 0;
        for (int page = 0; page < pdf.pages(); ++page) {
            const QString text = pdf.text(page);
            QVERIFY2(text.startsWith(u"OrçamentodeProcedimentosData:04/03/2025"_qs), qPrintable(text.left(120)));
            // The table's heading row right above the page's first row.
            static const QRegularExpression headingRow(u"ProcedimentoPreçoEspécie/PIXPreçoCartãoProcedimento\\d{3}"_qs);
            // The three titles must run straight into a numbered name, so a page holding nothing
            // but the summary would fail.
            QVERIFY2(text.contains(headingRow), qPrintable(text.left(160)));
            QCOMPARE(text.count(u"Página"_qs), 1);
            QVERIFY(text.contains(QStringLiteral("Página%1de%2").arg(page + 1).arg(pdf.pages())));
            const QRectF foot = pdf.find(page, QStringLiteral("Página"));
            QVERIFY(foot.top() > pdf.find(page, QStringLiteral("R$")).bottom());
            // Names 001 to 099 match the first count and 100 to 120 the second, 99 + 21 = 120. The
            // headings hold the word without a digit after it and are not counted.
            rowsSeen += int(text.count(u"Procedimento0"_qs) + text.count(u"Procedimento1"_qs));
        }
        QCOMPARE(rowsSeen, 120);
        // Rows in the order received; the summary after the last one.
        const QString last = pdf.text(pdf.pages() - 1);
        QVERIFY(last.indexOf(u"Procedimento120"_qs) < last.indexOf(u"ResumodeValores"_qs));
        QVERIFY(pdf.all().indexOf(u"Procedimento009"_qs) < pdf.all().indexOf(u"Procedimento010"_qs));
    }

    void discountLine()
    {
        OrcamentoPdfExporter::Budget budget = budgetOf(3, 50);
        QCOMPARE(OrcamentoPdfExporter::discountText(budget), u"- R$\u00a075,00 (50%)"_qs);
        // The card total is 100 here, so 12.5 % is 12.50 and the half rounds up to 13.
        budget = budgetOf(2, 12.5);
        QCOMPARE(OrcamentoPdfExporter::discountText(budget), u"- R$\u00a012,50 (13%)"_qs);
    }
};

QTEST_MAIN(OrcamentoPdfExporterTest)
#include "test_orcamento_pdf_exporter.moc"
