// The search marks of a text: where a query matches, by case folding,
// without shifting the letters around it.

#include "utils/text_highlight.h"

#include <QTest>

namespace {

// Writes the pieces as one string, matches in brackets and borders as bars, so a single comparison
// checks the order, the cuts and the marks.
QString markedPieces(const QString &text, const QString &query)
{
    QStringList out;
    for (const TextHighlight::Piece &piece : TextHighlight::split(text, query))
        out.append(piece.match ? QLatin1Char('[') + piece.text + QLatin1Char(']') : piece.text);
    return out.join(QLatin1Char('|'));
}

} // namespace

class TextHighlightTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void searchMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("pieces");
        QTest::newRow("capitals mark both in their own case") << "Ana e ana" << "ANA" << "[Ana]| e |[ana]";
        // The search goes on after the end of a match: hits at 0 and 2, and none at 1.
        QTest::newRow("no overlap") << "aaaa" << "aa" << "[aa]|[aa]";
        QTest::newRow("absent") << "Cardiologia" << "xyz" << "Cardiologia";
        QTest::newRow("empty query") << "Cardiologia" << "" << "Cardiologia";
        QTest::newRow("accented letters") << "Atenção ÇÃO" << "ção" << "Aten|[ção]| |[ÇÃO]";
        // "İ" lower-cases to two letters elsewhere; here marks stay on the letters.
        QTest::newRow("dotted capital I keeps places") << "İstanbul e istambul" << "i" << "İstanbul e |[i]|stambul";
        // The letter matches itself, and two neighbouring matches stay separate pieces.
        QTest::newRow("dotted capital I as the query") << "İİ x" << "İ" << "[İ]|[İ]| x";
    }
    void searchMarks()
    {
        QFETCH(QString, text);
        QFETCH(QString, query);
        QFETCH(QString, pieces);
        QCOMPARE(markedPieces(text, query), pieces);
        QString joined;
        for (const TextHighlight::Piece &piece : TextHighlight::split(text, query))
            joined += piece.text;
        // The pieces put together must give the text back exactly, so no letter is lost, doubled
        // or changed in case, whatever the query.
        QCOMPARE(joined, text);
    }
};

QTEST_GUILESS_MAIN(TextHighlightTest)
#include "test_text_highlight.moc"
