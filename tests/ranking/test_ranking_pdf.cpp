// The ranking read back from its PDF: the heading and the page number on
// every page of a long list, positions that run on across pages, ties in
// the list's order and "Sem função" for a missing function.

#include "support/pdf_reader.h"

#include "utils/ranking_pdf_exporter.h"

#include <QtTest>

namespace {

QList<RankedUser> rankingOf(int count)
{
    QList<RankedUser> users;
    for (int i = 1; i <= count; ++i) {
        RankedUser user;
        user.id = i;
        user.name = QStringLiteral("Colaborador %1").arg(i, 3, 10, QLatin1Char('0'));
        if (i % 10 != 0)
            user.funcao = QStringLiteral("Recepção");
        user.score = 1000 - 10 * (i / 2);   // pairs of equal scores
        users.append(user);
    }
    return users;
}

} // namespace

class RankingPdfTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void sixtyUsersOverSeveralPages()
    {
        const QList<RankedUser> users = rankingOf(60);
        PdfReader pdf(RankingPdfExporter::compose(users, u"Ranking de Março de 2025"_qs));
        const int pages = pdf.pages();
        QVERIFY2(pages >= 2, qPrintable(QString::number(pages)));
        for (int page = 0; page < pages; ++page) {
            const QString text = pdf.text(page);
            QVERIFY2(text.contains(u"ColaboradoresdoMês"_qs), qPrintable(text));
            QVERIFY(text.contains(u"RankingdeMarçode2025"_qs));
            QVERIFY(text.contains(u"Página%1de%2"_qs.arg(page + 1).arg(pages)));
        }
        QVERIFY(pdf.text(0).contains(u"PosiçãoNomeFunçãoPontuação"_qs));

        // Every position once, in order, across the pages; ties keep the list's order.
        const QString all = pdf.all();
        qsizetype at = 0;
        for (int i = 1; i <= users.size(); ++i) {
            const RankedUser &user = users.at(i - 1);
            const QString row = u"%1º"_qs.arg(i) + PdfReader::squeezed(user.name) +
                                (user.funcao ? u"Recepção"_qs : u"Semfunção"_qs) + QString::number(user.score);
            const qsizetype found = all.indexOf(row, at);
            QVERIFY2(found >= 0, qPrintable(row));
            at = found + row.size();
        }
    }

    void anEmptyListStillComposes()
    {
        PdfReader pdf(RankingPdfExporter::compose({}, u"Ranking Anual de 2024"_qs));
        QCOMPARE(pdf.pages(), 1);
        QVERIFY(pdf.text(0).contains(u"RankingAnualde2024"_qs));
        QVERIFY(pdf.text(0).contains(u"Página1de1"_qs));
    }
};

QTEST_MAIN(RankingPdfTest)
#include "test_ranking_pdf.moc"
