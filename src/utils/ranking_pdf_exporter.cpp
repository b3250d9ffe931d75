/*
 * Turns a ranked list of users into a PDF with one table under the clinic's heading. The list is
 * taken as already sorted: the place is only the row's index plus one, and scores are not
 * compared. compose loads font and logo, builds the table as the sole body block and lets it flow
 * over A4 pages with the shared header and footer.
 */
#include "utils/ranking_pdf_exporter.h"

#include "platform/pdf_composer.h"
#include "utils/pdf_page_decoration.h"

namespace {

const QColor kHeaderBackground(0xEE, 0xEE, 0xEE);

Pdf::Block rankingTable(const QList<RankedUser> &ranking, const Pdf::TextStyle &text)
{
    QList<QStringList> cells{
        {QStringLiteral("Posição"), QStringLiteral("Nome"), QStringLiteral("Função"), QStringLiteral("Pontuação")}};
    cells.reserve(ranking.size() + 1);
    // The first user reads "1º", and two users with equal scores still get consecutive places. An
    // empty list leaves just the header row.
    for (qsizetype i = 0; i < ranking.size(); ++i) {
        const RankedUser &user = ranking.at(i);
        cells.append({QStringLiteral("%1º").arg(i + 1), user.name, user.functionText(), QString::number(user.score)});
    }
    Pdf::Border line;
    line.color = PdfPageDecoration::grey;
    line.width = 0.5;
    const Qt::Alignment cell = Qt::AlignLeft | Qt::AlignVCenter;
    Pdf::Table table;
    table.withRows(std::move(cells))
        .withHeaderRows(1)
        .withStyle(text)
        .withHeaderStyle(text.withBold())
        .withHeaderBackground(kHeaderBackground)
        .withBorder(line)
        .withCellPadding(8)
        .withColumnAlignments({cell, cell, cell, cell})
        .withHeaderAlignments({cell, cell, cell, cell});
    return table;
}

} // namespace

QByteArray RankingPdfExporter::compose(const QList<RankedUser> &ranking, const QString &title)
{
    const Pdf::Font font = PdfPageDecoration::clinicFont();
    const PdfPageDecoration::Heading heading{font, PdfPageDecoration::clinicLogo(),
                                             QStringLiteral("Colaboradores do Mês"), title, 16};
    const Pdf::TextStyle text = Pdf::TextStyle{}.withFont(font);
    std::vector<Pdf::Block> body{rankingTable(ranking, text)};
    Pdf::Document document;
    document.addFlow(Pdf::PageFormat::a4(), std::move(body), PdfPageDecoration::header(heading),
                     PdfPageDecoration::footer(font));
    return document.toPdf();
}
