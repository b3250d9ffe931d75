#pragma once

#include "models/ranking/ranking_model.h"

#include <QByteArray>
#include <QList>
#include <QString>

// The staff ranking as a printable document: A4 pages with 2 cm margins under
// the clinic's page heading ("Colaboradores do Mês" over the ranking's
// title) and over "Página p de t", with one ruled table of four columns
// ("Posição", "Nome", "Função", "Pontuação"), one row per user in the list's
// order. Every text is Poppins Regular, the one face embedded. A user without
// a job function reads "Sem função", as on screen.
//
//     const QByteArray pdf = RankingPdfExporter::compose(ranking, QStringLiteral("Ranking de Março de 2025"));
//     Platform::pdfOutput().present(this, pdf, std::nullopt);
//
// The font and the logo are read at each call; compose throws
// FileSystemException when one of them cannot be read.
class RankingPdfExporter {
public:
    static QByteArray compose(const QList<RankedUser> &ranking, const QString &title);
};
