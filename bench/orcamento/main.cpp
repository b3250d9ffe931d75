// The budget PDF with 500 rows: the median time to compose it over several
// runs (5 unless given) and its page count. With a folder as the second
// argument it also writes budgets of 3 and 120 rows there, to look at.
// Run by hand (QT_QPA_PLATFORM=offscreen works); never part of CTest.

#include "controllers/prices/price_table_rules.h"
#include "utils/orcamento_pdf_exporter.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPdfDocument>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds a budget in which all the rows are selected, numbered from 1. The selection and the
// totals come from PriceRules, so the figures on the PDF agree with each other.
OrcamentoPdfExporter::Budget budgetOf(int rows, double discount)
{
    QList<ProcedimentoDesconto> all;
    QList<int> selected;
    for (int i = 1; i <= rows; ++i) {
        ProcedimentoDesconto row;
        row.id = i;
        row.procedimentoNome = QStringLiteral("Audiometria Tonal Limiar %1").arg(i);
        // The remainders keep the prices varied but bounded: 80 to 379 here and 90 to 439 on the
        // card. Row 1 costs 81 and 91, row 300 costs 80 and 390.
        row.precoAvistaPix = 80 + i % 300;
        row.precoCartao = 90 + i % 350;
        all.append(row);
        selected.append(i);
    }
    const PriceRules::Selection chosen = PriceRules::Selection::choose(all, selected);
    const PriceRules::Totals totals = PriceRules::Totals::of(chosen, discount);
    // The values are matched to Budget's fields by position, so their order must follow its
    // declaration. chosen.cartao comes from the selection, which is not given the discount;
    // totals.cartao is worked out with it.
    return {totals.instalments, chosen.rows, discount, chosen.cartao, totals.cartao, totals.pix, totals.instalment};
}

// Takes its own copy of the bytes because QBuffer needs an array it may write to. QPdfDocument
// reads from the buffer, so it is declared last and destroyed first.
int pagesOf(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    return document.pageCount();
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    Q_INIT_RESOURCE(varena_assets);
    // atoi gives 0 for text that is not a number, and max raises that to 1, so there is at least
    // one time to take the median from.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const OrcamentoPdfExporter::Budget budget = budgetOf(500, 10);
    std::vector<double> times;
    QByteArray pdf;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        pdf = OrcamentoPdfExporter::compose(budget, QDate::currentDate());
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    // The middle of the sorted times: the third of 5. With an even count it is the upper of the
    // two middle ones, so the third of 4 as well. The page count and size are those of the last
    // run.
    std::printf("budget of 500 rows: %.1f ms (median of %d), %d pages, %lld bytes\n", times[times.size() / 2], runs,
                pagesOf(pdf), static_cast<long long>(pdf.size()));
    if (argc > 2) {
        for (auto [rows, discount] : {std::pair{3, 0.0}, std::pair{120, 12.5}}) {
            // A shared stem without extension: 3 rows give orcamento_3.pdf and then
            // orcamento_3_p1.png for its first page.
            const QString base = QStringLiteral("%1/orcamento_%2").arg(QString::fromLocal8Bit(argv[2])).arg(rows);
            QByteArray bytes = OrcamentoPdfExporter::compose(budgetOf(rows, discount), QDate::currentDate());
            QFile file(base + QStringLiteral(".pdf"));
            if (file.open(QIODevice::WriteOnly))
                file.write(bytes);
            std::printf("%s\n", qPrintable(file.fileName()));
            // Each page as a picture too.
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::ReadOnly);
            QPdfDocument document;
            document.load(&buffer);
            for (int page = 0; page < document.pageCount(); ++page) {
                const QSizeF points = document.pagePointSize(page);
                const QString png = QStringLiteral("%1_p%2.png").arg(base).arg(page + 1);
                // Page sizes are in points, 72 to the inch, so a page of 600 by 800 points becomes
                // a picture of 720 by 960 pixels.
                document.render(page, (points * 1.2).toSize()).save(png);
                std::printf("%s\n", qPrintable(png));
            }
        }
    }
    return 0;
}
