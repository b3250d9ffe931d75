#pragma once

#include "controllers/prices/price_table_rules.h"
#include "widgets/common/standard_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The totals of the selected price rows ("Total de <k> procedimentos"): a
// discount typed or taken from a partner chip, the Pix and card totals after
// it, the instalment suggestion, and "Imprimir Orçamento", which hands the
// budget PDF to the print and save dialog as "Document" and leaves this
// dialog open. A budget that cannot be composed says so in a red snack bar.
class PriceTotalsDialog : public StandardDialog {
    Q_OBJECT
public:
    PriceTotalsDialog(PriceRules::Selection selection, QWidget *parent = nullptr);

    QLineEdit *discountField() const { return m_discount; }
    QPushButton *chip(int index) const { return m_chips.value(index); }
    QPushButton *printButton() const { return m_print; }
    const PriceRules::Totals &totals() const { return m_totals; }
    // The three values shown: Pix, card, instalments.
    QStringList shownValues() const;

private:
    struct Parts {
        QWidget *body;
        QPushButton *print;
        QPushButton *close;
    };
    static Parts makeParts();
    PriceTotalsDialog(PriceRules::Selection selection, Parts parts, QWidget *parent);
    void buildBody(QWidget *body);
    void redraw();
    void print();

    PriceRules::Selection m_selection;
    PriceRules::Totals m_totals;
    QLineEdit *m_discount = nullptr;
    QList<QPushButton *> m_chips;
    QLabel *m_pix = nullptr;
    QLabel *m_cartao = nullptr;
    QLabel *m_instalments = nullptr;
    QPushButton *m_print = nullptr;
};
