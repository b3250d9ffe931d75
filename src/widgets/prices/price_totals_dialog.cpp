/*
 * Turns a chosen set of price rows into three totals that follow a discount percentage. An edit of
 * the discount field and a click on a partner chip take the same path: the field's textChanged
 * runs redraw, which works out m_totals again and rewrites the labels. Printing reads that same
 * m_totals, so the PDF carries the figures last drawn. The body and buttons are made before the
 * base class is built, and the field, chips and labels must exist before the signals are connected
 * and redraw first runs.
 */
#include "widgets/prices/price_totals_dialog.h"

#include "platform/glyphs.h"
#include "utils/currency.h"
#include "utils/orcamento_pdf_exporter.h"
#include "widgets/common/glyph_label.h"
#include "widgets/common/print_save_dialog.h"
#include "widgets/theme/theme.h"
#include "widgets/theme/layouts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QColor kValueRed(0xD3, 0x2F, 0x2F);

// Adding value to the layout makes item its parent, so the caller has only item to place and own.
QWidget *totalItem(const QString &label, QLabel *value)
{
    auto *item = new QWidget;
    auto *column = Layouts::column(item, {0, 0, 0, 0}, 4);
    column->addWidget(Theme::label(label, 14, QFont::Normal, Theme::darkGrey));
    column->addWidget(value);
    return item;
}

QLabel *valueLabel() { return Theme::label(QString(), 20, QFont::Bold, kValueRed); }

QPushButton *actionButton(const QString &text, const QColor &background)
{
    auto *button = new QPushButton(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; padding: 8px 16px;"
                                         " border: none; border-radius: 4px; }")
                              .arg(background.name()));
    return button;
}

} // namespace

// StandardDialog takes the body and buttons as constructor arguments, before any member exists, so
// they are made here and passed through the delegating constructor.
PriceTotalsDialog::Parts PriceTotalsDialog::makeParts()
{
    // The order is that of Parts: body, print, close. Both buttons have the same type, so a swap
    // would still compile.
    return {new QWidget, actionButton(QStringLiteral("Imprimir Orçamento"), Theme::darkGrey),
            new QPushButton(QStringLiteral("FECHAR"))};
}

PriceTotalsDialog::PriceTotalsDialog(PriceRules::Selection selection, QWidget *parent)
    : PriceTotalsDialog(std::move(selection), makeParts(), parent)
{
}

// The base class is initialised before the members, so selection.count is read for the title
// before the selection is moved into m_selection.
PriceTotalsDialog::PriceTotalsDialog(PriceRules::Selection selection, Parts parts, QWidget *parent)
    : StandardDialog(QStringLiteral("Total de %1 procedimentos").arg(selection.count), parts.body,
                     {parts.close, parts.print}, 500, true, parent),
      m_selection(std::move(selection)), m_print(parts.print)
{
    setObjectName(QStringLiteral("priceTotalsDialog"));
    m_print->setObjectName(QStringLiteral("imprimirOrcamento"));
    m_print->setIcon(IconFont::icon(Glyphs::print, Qt::white, 18));
    connect(parts.close, &QPushButton::clicked, this, &QDialog::accept);
    // Creates m_discount and m_chips, which the connections below need.
    buildBody(parts.body);
    connect(m_discount, &QLineEdit::textChanged, this, &PriceTotalsDialog::redraw);
    for (QPushButton *chip : std::as_const(m_chips))
        connect(chip, &QPushButton::clicked, this, [this, chip] {
            // Writing to the field is enough, since textChanged then redraws. The percentage is
            // rounded just as on the chip's face: 12.5 shows as 13% and enters 13.
            m_discount->setText(QString::number(qRound(chip->property("percent").toDouble())));
        });
    connect(m_print, &QPushButton::clicked, this, &PriceTotalsDialog::print);
    // The field got its "0" before textChanged was connected, so the first totals have to be drawn
    // by hand.
    redraw();
}

void PriceTotalsDialog::buildBody(QWidget *body)
{
    auto *column = Layouts::column(body, {24, 16, 24, 16}, 8);
    column->addWidget(Theme::label(QStringLiteral("Aplicar Desconto (%)"), 14, QFont::Bold, Theme::textPrimary));
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_discount = new QLineEdit(QStringLiteral("0"));
    m_discount->setObjectName(QStringLiteral("discountField"));
    auto *field = new QHBoxLayout;
    field->setSpacing(4);
    field->addWidget(m_discount, 1);
    field->addWidget(new QLabel(QStringLiteral("%")));
    row->addLayout(field, 1);
    for (const PriceRules::PartnerDiscount &partner : PriceRules::partnerDiscounts()) {
        auto *chipColumn = Layouts::column(nullptr, {4, 0, 4, 0}, 2);
        auto *chip = actionButton(QStringLiteral("%1%").arg(qRound(partner.percent)), Theme::brandRed);
        // Kept as a number, so that the click need not parse the chip's text.
        chip->setProperty("percent", partner.percent);
        m_chips.append(chip);
        chipColumn->addWidget(chip);
        auto *caption = Theme::label(partner.caption, 10, QFont::Normal, Theme::darkGrey);
        caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        chipColumn->addWidget(caption);
        row->addLayout(chipColumn);
    }
    column->addLayout(row);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: #E0E0E0;"));
    column->addWidget(divider);
    m_pix = valueLabel();
    m_cartao = valueLabel();
    m_instalments = valueLabel();
    column->addWidget(totalItem(QStringLiteral("Total Espécie/PIX"), m_pix));
    column->addSpacing(8);
    column->addWidget(totalItem(QStringLiteral("Total Cartão"), m_cartao));
    column->addSpacing(8);
    column->addWidget(totalItem(QStringLiteral("Sugestão Parcelado"), m_instalments));
}

// Reads the discount from the field's text each time, so the field is the one place that holds it.
// The result stays in m_totals for print and totals().
void PriceTotalsDialog::redraw()
{
    m_totals = PriceRules::Totals::of(m_selection, PriceRules::readDiscount(m_discount->text()));
    m_pix->setText(Currency::format(m_totals.pix));
    m_cartao->setText(Currency::format(m_totals.cartao));
    m_instalments->setText(QStringLiteral("%1 x %2").arg(m_totals.instalments).arg(Currency::format(m_totals.instalment)));
}

QStringList PriceTotalsDialog::shownValues() const { return {m_pix->text(), m_cartao->text(), m_instalments->text()}; }

void PriceTotalsDialog::print()
{
    // Filled by position: the selection's own cartao comes just before the one from m_totals, and
    // exchanging them would go unnoticed by the compiler.
    const OrcamentoPdfExporter::Budget budget{m_totals.instalments, m_selection.rows,     m_totals.discount,
                                              m_selection.cartao,   m_totals.cartao,      m_totals.pix,
                                              m_totals.instalment};
    // The lambda refers to the local budget, so it may run only before print returns.
    Platform::composeAndPresentPdf(
        this, [&budget] { return OrcamentoPdfExporter::compose(budget, QDate::currentDate()); },
        QStringLiteral("Document"), QStringLiteral("Erro ao gerar o orçamento: "));
}
