/*
 * Lays a budget out as a PDF and returns its bytes. compose loads the font and logo first, then
 * builds the body as a list of blocks in print order: the table of procedures, the summary of
 * totals and the note, with fixed gaps between them. That body flows over A4 pages while the
 * shared page decoration supplies header and footer. Of the amounts, only the discount's value is
 * worked out here; the rest are printed as the Budget gives them, so the caller must pass totals
 * that agree.
 */
#include "utils/orcamento_pdf_exporter.h"

#include "platform/pdf_composer.h"
#include "utils/currency.h"
#include "utils/pdf_page_decoration.h"

#include <cmath>

namespace {

const QColor kHeadingBackground(0xEE, 0xEE, 0xEE);
const QColor kCellLine(0xE0, 0xE0, 0xE0);
const QColor kDiscountGreen(0x4C, 0xAF, 0x50);
const QColor kNoteGrey(0x75, 0x75, 0x75);
constexpr qreal kTotalsWidth = 250;

// The heading texts go in as the first row, which withHeaderRows(1) then treats as the header;
// each later row must list name, Pix price and card price in that same order. With no procedures
// only the header row is left.
Pdf::Block procedimentosTable(const QList<ProcedimentoDesconto> &rows, const Pdf::TextStyle &text)
{
    QList<QStringList> cells{
        {QStringLiteral("Procedimento"), QStringLiteral("Preço Espécie/PIX"), QStringLiteral("Preço Cartão")}};
    for (const ProcedimentoDesconto &row : rows)
        cells.append({row.procedimentoNome, Currency::format(row.precoAvistaPix), Currency::format(row.precoCartao)});
    Pdf::Border line;
    line.color = kCellLine;
    line.width = 0.5;
    Pdf::Table table;
    table.withRows(std::move(cells))
        .withHeaderRows(1)
        .withRepeatHeader(true)
        .withStyle(text)
        .withHeaderStyle(text.withBold())
        .withHeaderBackground(kHeadingBackground)
        .withBorder(line)
        .withCellPadding(8)
        .withColumnAlignments({Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                               Qt::AlignLeft | Qt::AlignTop})
        .withHeaderAlignments({Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignVCenter,
                               Qt::AlignHCenter | Qt::AlignVCenter});
    return table;
}

// The label is expanded to take the width the value leaves, which pushes the value to the right
// edge. Bold and colour reach the value alone; the label keeps the plain style.
Pdf::Block totalRow(const QString &label, const QString &value, const Pdf::TextStyle &text, bool bold = false,
                    std::optional<QColor> color = std::nullopt)
{
    Pdf::TextStyle valueStyle = text.withBold(bold);
    if (color)
        valueStyle = valueStyle.withColor(*color);
    Pdf::Row row({Pdf::Expanded(Pdf::Text(label, text)), Pdf::Text(value, valueStyle, Qt::AlignRight)});
    row.withCrossAlign(Pdf::Align::Center);
    return row;
}

Pdf::Block totals(const OrcamentoPdfExporter::Budget &budget, const Pdf::TextStyle &text)
{
    std::vector<Pdf::Block> lines{Pdf::Text(QStringLiteral("Resumo de Valores"), text.withBold()), Pdf::Divider()};
    // Both branches print the discounted fields, so a caller must fill them even when discount is
    // 0. Budget{3, rows, 0, 150, 150, 130, 50} comes out as 130 for Pix, 150 for card and 3 x 50;
    // a discount above 0 adds the card total before it and the green discount line.
    if (budget.discount > 0) {
        lines.push_back(totalRow(QStringLiteral("Total Cartão (Sem Desconto):"), Currency::format(budget.cartao), text));
        lines.push_back(totalRow(QStringLiteral("Desconto:"), OrcamentoPdfExporter::discountText(budget), text, false,
                                 kDiscountGreen));
        lines.push_back(Pdf::Divider());
        lines.push_back(totalRow(QStringLiteral("Total Espécie/PIX (com desc.):"),
                                 Currency::format(budget.discountedPix), text, true));
        lines.push_back(totalRow(QStringLiteral("Total Cartão (com desc.):"), Currency::format(budget.discountedCartao),
                                 text, true));
    } else {
        lines.push_back(
            totalRow(QStringLiteral("Total Espécie/PIX:"), Currency::format(budget.discountedPix), text, true));
        lines.push_back(
            totalRow(QStringLiteral("Total Cartão:"), Currency::format(budget.discountedCartao), text, true));
    }
    lines.push_back(totalRow(QStringLiteral("Sugestão Parcelado:"),
                             QStringLiteral("%1 x %2").arg(budget.instalments).arg(Currency::format(budget.instalment)),
                             text));
    return Pdf::Box(Pdf::Column(std::move(lines))).withWidth(kTotalsWidth).withAlign(Qt::AlignRight);
}

} // namespace

QString OrcamentoPdfExporter::discountText(const Budget &budget)
{
    // The amount is the difference of the two card totals, while the percentage comes from
    // discount: totals of 150 and 75 with a discount of 50 give 75 and 50%. Adding 0.5 before
    // floor turns 12.5 into 13 and 12.4 into 12, and the integer cast prints it without decimals.
    return QStringLiteral("- %1 (%2%)")
        .arg(Currency::format(budget.cartao - budget.discountedCartao))
        .arg(qlonglong(std::floor(budget.discount + 0.5)));
}

QByteArray OrcamentoPdfExporter::compose(const Budget &budget, const QDate &today)
{
    const Pdf::Font font = PdfPageDecoration::clinicFont();
    const PdfPageDecoration::Heading heading{font, PdfPageDecoration::clinicLogo(),
                                             QStringLiteral("Orçamento de Procedimentos"),
                                             QStringLiteral("Data: ") + today.toString(QStringLiteral("dd/MM/yyyy")),
                                             12};
    const Pdf::TextStyle text = Pdf::TextStyle{}.withFont(font);
    std::vector<Pdf::Block> body{
        procedimentosTable(budget.rows, text),
        Pdf::Spacer::vertical(20),
        totals(budget, text),
        Pdf::Spacer::vertical(40),
        Pdf::Text(QStringLiteral("Observações: Este orçamento tem validade de 30 dias. Os valores podem sofrer "
                                 "alterações sem aviso prévio."),
                  text.withSize(9).withColor(kNoteGrey), Qt::AlignHCenter),
    };
    Pdf::Document document;
    document.addFlow(Pdf::PageFormat::a4(), std::move(body), PdfPageDecoration::header(heading),
                     PdfPageDecoration::footer(font));
    return document.toPdf();
}
