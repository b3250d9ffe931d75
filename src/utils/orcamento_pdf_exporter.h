#pragma once

#include "models/procedures/procedimentos.h"

#include <QByteArray>
#include <QDate>
#include <QList>

// The budget a receptionist hands to a patient: the chosen procedures with
// their Pix and card prices, the summary of the totals with the discount,
// the instalment suggestion and the validity note, on A4 pages with 2 cm
// margins under the clinic's page heading ("Orçamento de Procedimentos",
// "Data: dd/MM/yyyy") and over "Página p de t". Every text is Poppins
// Regular, the one face embedded.
//
//     OrcamentoPdfExporter::Budget budget{3, rows, 0, 150, 150, 130, 50};
//     const QByteArray pdf = OrcamentoPdfExporter::compose(budget, QDate::currentDate());
//
// The font and the logo are read at each call; compose throws
// FileSystemException when one of them cannot be read.
class OrcamentoPdfExporter {
public:
    struct Budget {
        int instalments = 1;
        QList<ProcedimentoDesconto> rows;   // printed in this order
        double discount = 0;                // percent
        double cartao = 0;                  // card total before the discount
        double discountedCartao = 0;
        double discountedPix = 0;
        double instalment = 0;
    };

    static QByteArray compose(const Budget &budget, const QDate &today);

    // The text of the "Desconto:" line: "- R$ 75,00 (50%)", the percentage
    // rounded half up.
    static QString discountText(const Budget &budget);
};
