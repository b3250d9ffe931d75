// The price table's dialog rules without widgets: typed prices and values,
// the discount, and the selection totals.

#include "controllers/prices/price_table_rules.h"
#include "models/json_read.h"
#include "utils/currency.h"

#include <QTest>

using namespace PriceRules;

namespace {

// Checks the pure calculations behind the price dialogs: text read into amounts, the messages for
// amounts that do not read, and the totals of a selection. The totals take the same path as in the
// dialogs: rows and ids go into a selection, which adds up the prices, then the discount is
// applied and the card total is split into instalments. The results are compared as formatted
// money, so rounding to cents is covered as well.
ProcedimentoDesconto row(int id, const QString &name, double pix, double cartao)
{
    ProcedimentoDesconto r;
    r.id = id;
    r.procedimentoNome = name;
    r.precoAvistaPix = pix;
    r.precoCartao = cartao;
    return r;
}

} // namespace

class PriceTableRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typedPrices_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");   // -1: does not read
        QTest::addColumn<QString>("check");
        QTest::newRow("decimal comma") << "12,5" << 12.5 << "";
        QTest::newRow("whole") << "150" << 150.0 << "";
        QTest::newRow("point") << "150.50" << 150.5 << "";
        // A lone comma or a lone point is taken as the decimal mark; the two together are refused
        // rather than guessed at.
        QTest::newRow("thousands separator") << "1.234,56" << -1.0 << "Valor inválido";
        QTest::newRow("letters") << "abc" << -1.0 << "Valor inválido";
        // Number parsers commonly accept "inf", so it needs its own refusal or it would go on as a
        // price.
        QTest::newRow("not finite") << "inf" << -1.0 << "Valor inválido";
        // Empty text reads as no number, just like letters, but its message asks for a value
        // instead of calling it invalid.
        QTest::newRow("empty") << "" << -1.0 << "Este campo é obrigatório.";
    }
    void typedPrices()
    {
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, check);
        const std::optional<double> read = readAmount(typed);
        // -1 can stand for "no number" because none of the cases expects a negative price.
        QCOMPARE(read.value_or(-1), value);
        QCOMPARE(priceCheck(typed), check);
    }

    void adjustmentValueChecks()
    {
        QCOMPARE(adjustmentCheck(QString()), u"Valor é obrigatório"_qs);
        QCOMPARE(adjustmentCheck(QStringLiteral("dez")), u"Valor inválido"_qs);
        // Unlike the discount of a summary, an adjustment below zero is a normal entry: it lowers
        // the prices.
        QCOMPARE(adjustmentCheck(QStringLiteral("-7,5")), QString());
    }

    void pricesShownForEditing()
    {
        QCOMPARE(editedPrice(150.5), u"150,50"_qs);
        QCOMPARE(editedPrice(0), u"0,00"_qs);
        // There is no thousands point, because "1.234,50" would be refused by the price check when
        // the editor is saved again.
        QCOMPARE(editedPrice(1234.5), u"1234,50"_qs);
    }

    void totals_data()
    {
        QTest::addColumn<QList<double>>("cards");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("cartao");
        QTest::addColumn<QString>("instalments");
        // As many instalments as leave at least 50 in each: 150 / 50 = 3.
        QTest::newRow("80 + 70") << QList<double>{80, 70} << "" << "R$\u00a0150,00" << "3 x R$\u00a050,00";
        QTest::newRow("50 % chip") << QList<double>{80, 70} << "50" << "R$\u00a075,00" << "1 x R$\u00a075,00";
        // 49.99 / 50 would give none, so the number is held at one.
        QTest::newRow("just under 50") << QList<double>{49.99} << "0" << "R$\u00a049,99" << "1 x R$\u00a049,99";
        // 1000 would allow 20 instalments of 50; the limit of five makes them 200 each.
        QTest::newRow("five at most") << QList<double>{600, 400} << "" << "R$\u00a01.000,00" << "5 x R$\u00a0200,00";
        // 200 less 12.5 % is 175. 175 / 50 = 3.5 is cut to 3, and 175 / 3 shows as 58.33.
        QTest::newRow("12.5 %") << QList<double>{100, 100} << "12.5" << "R$\u00a0175,00" << "3 x R$\u00a058,33";
        QTest::newRow("12,5 % alike") << QList<double>{100, 100} << "12,5" << "R$\u00a0175,00" << "3 x R$\u00a058,33";
        QTest::newRow("letters count 0 %") << QList<double>{100, 100} << "doze" << "R$\u00a0200,00" << "4 x R$\u00a050,00";
        // The discount is not capped: 100 less 150 % is -50, which still counts as one instalment.
        QTest::newRow("above 100 %") << QList<double>{100} << "150" << "-R$\u00a050,00" << "1 x -R$\u00a050,00";
    }
    void totals()
    {
        QFETCH(QList<double>, cards);
        QFETCH(QString, discount);
        QFETCH(QString, cartao);
        QFETCH(QString, instalments);
        QList<ProcedimentoDesconto> all;
        QList<int> selected;
        for (int i = 0; i < cards.size(); ++i) {
            // The cash price is kept 10 below the card price, and the ids start at 1 to match the
            // ones selected below.
            all.append(row(i + 1, QStringLiteral("P%1").arg(i), cards.at(i) - 10, cards.at(i)));
            selected.append(i + 1);
        }
        const Totals t = Totals::of(Selection::choose(all, selected), readDiscount(discount));
        QCOMPARE(Currency::format(t.cartao), cartao);
        QCOMPARE(QStringLiteral("%1 x %2").arg(t.instalments).arg(Currency::format(t.instalment)), instalments);
    }

    // The first row of each selected id, by name whatever the selection
    // order; a gone id counts in the title but adds nothing.
    void chosenRows()
    {
        // Id 2 appears twice. The second row's prices of 1000 would stand out in the totals if it
        // were chosen too.
        const QList<ProcedimentoDesconto> all{row(1, QStringLiteral("consulta"), 10, 20),
                                              row(2, QStringLiteral("Audiometria"), 30, 40),
                                              row(3, QStringLiteral("Consulta"), 50, 60),
                                              row(2, QStringLiteral("Duplicada"), 1000, 1000)};
        // Four ids are selected but 99 has no row, so the count is 4 while three rows are chosen.
        const Selection chosen = Selection::choose(all, {1, 99, 2, 3});
        QCOMPARE(chosen.count, 4);
        QStringList names;
        for (const ProcedimentoDesconto &r : chosen.rows)
            names << r.procedimentoNome;
        // Capitals sort before small letters, so "Consulta" precedes "consulta" although the
        // latter was selected first.
        QCOMPARE(names, (QStringList{"Audiometria", "Consulta", "consulta"}));
        // 30 + 50 + 10 = 90, and by card 40 + 60 + 20 = 120.
        QCOMPARE(chosen.pix, 90.0);
        QCOMPARE(chosen.cartao, 120.0);
    }

    void partnerChips()
    {
        // The order is part of the rule: the totals dialog reaches its chips by position.
        const QList<PartnerDiscount> chips = partnerDiscounts();
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips.at(0).percent, 30.0);
        QCOMPARE(chips.at(0).caption, u"OAB"_qs);
        QVERIFY(chips.at(1).caption.contains(u'\n'));
        QCOMPARE(chips.at(2).caption, u"APCEF"_qs);
    }
};

QTEST_GUILESS_MAIN(PriceTableRulesTest)
#include "test_price_table_rules.moc"
