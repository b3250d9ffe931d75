#include "support/pdf_reader.h"

#include "platform/pdf_composer.h"
#include "utils/errors.h"

#include <QFontDatabase>
#include <QtTest>

using namespace Pdf;

namespace {

QByteArray compose(std::vector<Block> body, PageFormat format = PageFormat::a4())
{
    Document doc;
    doc.addFlow(format, std::move(body));
    return doc.toPdf();
}

// A4 portrait with 2 cm margins.
constexpr qreal left = 2 * cm;
constexpr qreal right = 595.28 - 2 * cm;
constexpr qreal top = 2 * cm;
constexpr qreal middle = 595.28 / 2;

enum Edge { Left, Right, CenterX, Top, Below };

} // namespace

class PdfComposerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:

    void composesReadableDocument()
    {
        Table table;
        table.withRows({{"Horário", "Segunda", "Terça"},
                        {"08h00-13h00", "Ana Souza\nBia Lima\nCaio Reis", ""},
                        {"13h00-18h00", "", "Duda Melo"}})
            .withColumnWidths({1.5, 2, 2})
            .withColumnAlignments({Qt::AlignCenter, Qt::AlignCenter, Qt::AlignCenter})
            .withHeaderBackground(QColor(224, 224, 224))
            .withMinRowHeight(30)
            .withColumnStyles({TextStyle{}.withBold()});

        PdfReader pdf(compose({Text("Unidade: Centro", TextStyle{}.withBold().withSize(16)), Spacer::vertical(8), table},
                           PageFormat::a4Landscape()));
        QCOMPARE(pdf.pages(), 1);
        const QSizeF size = pdf.document().pagePointSize(0);
        QVERIFY(qAbs(size.width() - 841.89) < 0.5 && qAbs(size.height() - 595.28) < 0.5);
        for (const char *expected : {"Unidade: Centro", "Horário", "Segunda", "Terça", "08h00-13h00", "Ana Souza",
                                     "Bia Lima", "Caio Reis", "Duda Melo"})
            QVERIFY2(pdf.contains(0, QString::fromUtf8(expected)), expected);

        // A cell of three names is three lines, and its row grows to hold them.
        const QRectF ana = pdf.where(0, "Ana Souza"), bia = pdf.where(0, "Bia Lima"), caio = pdf.where(0, "Caio Reis");
        QVERIFY(ana.bottom() <= bia.top() + 0.5 && bia.bottom() <= caio.top() + 0.5);
        QVERIFY(pdf.where(0, "13h00-18h00").top() > caio.bottom());
        QVERIFY(caio.bottom() - ana.top() > 30);
    }

    void longTableFlowsOverPages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("repeatHeader");
        QTest::addColumn<int>("pages");
        // Rows of 40 pt on a body 728.5 pt high: the header and 17 rows fill a page.
        QTest::newRow("header repeated") << 52 << true << 4;
        QTest::newRow("header only on the first page") << 52 << false << 3;
        QTest::newRow("fits one page") << 17 << true << 1;
        QTest::newRow("header alone") << 0 << true << 1;
    }

    void longTableFlowsOverPages()
    {
        QFETCH(int, rows);
        QFETCH(bool, repeatHeader);
        QFETCH(int, pages);
        Table table;
        table.rows.append(QStringList{"Cabeçalho", "Outra"});
        for (int i = 1; i <= rows; ++i)
            table.rows.append(QStringList{QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0')), "x"});
        table.withRepeatHeader(repeatHeader).withMinRowHeight(40);

        PdfReader pdf(compose({table}));
        QCOMPARE(pdf.pages(), pages);
        QString all;
        for (int p = 0; p < pages; ++p) {
            QCOMPARE(pdf.contains(p, QStringLiteral("Cabeçalho")), p == 0 || repeatHeader);
            all += pdf.text(p);
        }
        // Every row once, in order, none lost or split between pages.
        qsizetype from = 0;
        for (int i = 1; i <= rows; ++i) {
            const QString cell = QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
            const qsizetype at = all.indexOf(cell, from);
            QVERIFY2(at >= 0, qPrintable(cell));
            QCOMPARE(all.count(cell), 1);
            from = at;
        }
    }

    void pageDecorationsCountTheWholeDocument()
    {
        const PageDecoration header = [](const PageInfo &) -> Block { return Text("Relatório Mensal"); };
        const PageDecoration footer = [](const PageInfo &p) -> Block {
            return Text(QStringLiteral("Página %1 de %2").arg(p.number).arg(p.count), TextStyle{}, Qt::AlignRight);
        };
        Document doc;
        doc.addFlow(PageFormat::a4(), {Text("Primeira"), PageBreak{}, PageBreak{}, Text("Segunda")}, header, footer);
        doc.addPage(PageFormat::a4Landscape(), {Text("Paisagem")}, header, footer);
        PdfReader pdf(doc.toPdf());
        QCOMPARE(pdf.pages(), 3);

        const char *bodies[] = {"Primeira", "Segunda", "Paisagem"};
        for (int p = 0; p < 3; ++p) {
            QVERIFY(pdf.contains(p, QStringLiteral("Relatório Mensal")));
            QVERIFY(pdf.contains(p, QString::fromLatin1(bodies[p])));
            const QString number = QStringLiteral("Página %1 de 3").arg(p + 1);
            QVERIFY2(pdf.contains(p, number), qPrintable(pdf.text(p)));
            const QSizeF size = pdf.document().pagePointSize(p);
            QCOMPARE(size.width() > size.height(), p == 2);
            // Header at the top margin, body below it, footer at the bottom margin.
            const QRectF head = pdf.where(p, "Relatório Mensal"), body = pdf.where(p, bodies[p]),
                         foot = pdf.where(p, number);
            QVERIFY(qAbs(head.top() - top) < 4);
            QVERIFY(body.top() > head.bottom());
            QVERIFY(qAbs(foot.bottom() - (size.height() - 2 * cm)) < 5);
            QVERIFY(qAbs(foot.right() - (size.width() - 2 * cm)) < 2);
        }
    }

    void singlePageKeepsItsContentOnOnePage()
    {
        Table table;
        for (int i = 0; i < 100; ++i)
            table.rows.append(QStringList{QStringLiteral("linha %1").arg(i)});
        Document doc;
        doc.addPage(PageFormat::a4(), {table});
        doc.addFlow(PageFormat::a4(), {Text("Depois")});
        PdfReader pdf(doc.toPdf());
        QCOMPARE(pdf.pages(), 2);
        QVERIFY(pdf.contains(1, QStringLiteral("Depois")));

        PdfReader empty(Document().toPdf());
        QCOMPARE(empty.pages(), 1);
    }

    void placement_data()
    {
        QTest::addColumn<std::vector<Block>>("body");
        QTest::addColumn<QString>("marker");
        QTest::addColumn<int>("edge");
        QTest::addColumn<qreal>("expected");
        QTest::addColumn<qreal>("tolerance");

        const TextStyle plain;
        QTest::newRow("text at the left margin") << std::vector<Block>{Text("Esquerda")} << "Esquerda" << int(Left)
                                                 << left << 2.0;
        QTest::newRow("right-aligned text") << std::vector<Block>{Text("Direita", plain, Qt::AlignRight)} << "Direita"
                                            << int(Right) << right << 2.0;
        QTest::newRow("centred text") << std::vector<Block>{Text("Centro", plain, Qt::AlignHCenter)} << "Centro"
                                      << int(CenterX) << middle << 2.0;
        QTest::newRow("spacer") << std::vector<Block>{Spacer::vertical(100), Text("Abaixo")} << "Abaixo" << int(Top)
                                << top + 100 << 4.0;

        QTest::newRow("column proportions")
            << std::vector<Block>{Table().withRows({{"A", "B"}}).withHeaderRows(0).withColumnWidths({1, 3})} << "B" << int(Left)
            << left + (right - left) / 4 + 5 << 2.0;
        QTest::newRow("centred cell") << std::vector<Block>{Table().withRows({{"Meio"}}).withColumnAlignments({Qt::AlignCenter})}
                                      << "Meio" << int(CenterX) << middle << 2.0;
        QTest::newRow("header alignment")
            << std::vector<Block>{Table().withRows({{"Título"}, {"valor"}}).withHeaderAlignments({Qt::AlignRight})} << "Título"
            << int(Right) << right - 5 << 2.0;
        QTest::newRow("minimum row height")
            << std::vector<Block>{Table().withRows({{"alto"}, {"seguinte"}})
                                      .withHeaderRows(0)
                                      .withColumnAlignments({Qt::AlignLeft | Qt::AlignTop})
                                      .withMinRowHeight(60)}
            << "seguinte" << int(Top) << top + 60 + 5 << 4.0;

        QTest::newRow("box of fixed width at the right")
            << std::vector<Block>{Box(Text("Caixa")).withPadding(8).withWidth(250).withAlign(Qt::AlignRight)}
            << "Caixa" << int(Left) << right - 250 + 8 << 2.0;
        QTest::newRow("expanded fills the row")
            << std::vector<Block>{Row({Text("Um"), Expanded(Text("Dois", plain, Qt::AlignRight))})} << "Dois"
            << int(Right) << right << 2.0;
        QTest::newRow("space between")
            << std::vector<Block>{Row({Text("Um"), Text("Dois")}).withMainAlign(MainAlign::SpaceBetween)} << "Dois"
            << int(Right) << right << 2.0;
        QTest::newRow("row spacing") << std::vector<Block>{Row({Spacer{50, 10}, Text("Dois")}, 20)} << "Dois"
                                     << int(Left) << left + 70 << 2.0;
        QTest::newRow("row aligned at the bottom")
            << std::vector<Block>{Row({Spacer{10, 100}, Text("Baixo")}).withCrossAlign(Align::End)} << "Baixo"
            << int(Top) << top + 100 - 12 << 4.0;
        QTest::newRow("column aligned at the end")
            << std::vector<Block>{Column({Text("Fim")}).withCrossAlign(Align::End)} << "Fim" << int(Right) << right
            << 2.0;
        QTest::newRow("long text wraps inside the margins")
            << std::vector<Block>{Text(QString(40, QLatin1Char('a')) + " " + QString(60, QLatin1Char('b')) + " " +
                                       QString(60, QLatin1Char('c')) + " fim")}
            << "fim" << int(Below) << top + 20 << 0.0;
    }

    void placement()
    {
        QFETCH(std::vector<Block>, body);
        QFETCH(QString, marker);
        QFETCH(int, edge);
        QFETCH(qreal, expected);
        QFETCH(qreal, tolerance);

        PdfReader pdf(compose(body));
        QCOMPARE(pdf.pages(), 1);
        const QRectF r = pdf.where(0, marker);
        QVERIFY2(!r.isNull(), qPrintable(pdf.text(0)));
        QVERIFY(r.left() >= left - 1 && r.right() <= right + 1);
        qreal actual = 0;
        switch (edge) {
        case Left: actual = r.left(); break;
        case Right: actual = r.right(); break;
        case CenterX: actual = r.center().x(); break;
        case Top: actual = r.top(); break;
        case Below:
            QVERIFY2(r.top() > expected, qPrintable(QString::number(r.top())));
            return;
        }
        QVERIFY2(qAbs(actual - expected) <= tolerance,
                 qPrintable(QStringLiteral("%1 instead of %2").arg(actual).arg(expected)));
    }

    void paintsBoxesImagesAndDividers()
    {
        QImage red(10, 20, QImage::Format_RGB32);
        red.fill(Qt::red);
        PdfReader pdf(compose({
            Box().withBackground(Qt::blue).withHeight(40),
            Spacer::vertical(10),
            Image(red, 0, 60),                                          // 30 × 60, centred
            Divider().withHeight(20).withThickness(4).withColor(Qt::green), // line 10 pt into its height
            Table().withRows({{"cabeçalho"}}).withHeaderBackground(Qt::yellow).withBorder(std::nullopt),
        }));
        QCOMPARE(pdf.pages(), 1);
        const QImage page = pdf.picture(0);
        // Pictures may be stored with lossy compression: colours are compared loosely.
        auto is = [&](qreal x, qreal y, QColor expected) {
            const QColor c = page.pixelColor(int(x), int(y));
            return qAbs(c.red() - expected.red()) + qAbs(c.green() - expected.green()) +
                       qAbs(c.blue() - expected.blue()) <=
                   12;
        };
        QVERIFY(is(left + 20, top + 20, Qt::blue));
        QVERIFY(is(left - 10, top + 20, Qt::white));
        QVERIFY(is(middle, top + 50 + 30, Qt::red));
        QVERIFY(is(middle + 25, top + 50 + 30, Qt::white));
        QVERIFY(is(left + 100, top + 110 + 10, Qt::green));
        QVERIFY(is(right - 3, top + 130 + 3, Qt::yellow));
    }

    void linesAreAsWideAsAsked()
    {
        // A small page seen at 20 pixels per point. Thin lines must keep their
        // width (a PDF engine may otherwise turn them into hairlines).
        const PageFormat small{QPageSize(QSizeF(100, 100), QPageSize::Point), QPageLayout::Portrait, {10, 10, 10, 10}};
        PdfReader pdf(compose({Table().withRows({{""}}).withBorder(Border{1, Qt::black}).withMinRowHeight(30),
                            Box().withBorder(Border{1, Qt::black}).withHeight(30)},
                           small));
        const QImage page = pdf.picture(0, 20);
        auto dark = [&](qreal x, qreal y) { return qGray(page.pixel(int(x * 20), int(y * 20))) < 64; };
        // The table's line is centred on the cell's edge, the box's lies inside it.
        QVERIFY(dark(10.3, 25) && dark(9.7, 25) && !dark(10.8, 25) && !dark(9.2, 25));
        QVERIFY(dark(10.2, 55) && dark(10.8, 55) && !dark(11.3, 55) && !dark(9.7, 55));
    }

    void trueTypeFace()
    {
        // The family's bold face is in the application too; it must not be used.
        QVERIFY(QFontDatabase::addApplicationFont(QStringLiteral(":/assets/fonts/Poppins-Bold.ttf")) >= 0);
        const Font poppins = Font::trueType(QStringLiteral(":/assets/fonts/Poppins-Regular.ttf"));
        QVERIFY(!poppins.isStandard());
        QCOMPARE(poppins.family(), QStringLiteral("Poppins"));

        const TextStyle style = TextStyle{}.withFont(poppins);
        const QByteArray bytes = compose({Text("Colaboradores do Mês", style.withBold().withSize(24)),
                                          Table().withRows({{"Posição", "Nome"}, {"1º", "Maria"}}).withStyle(style)});
        QVERIFY(bytes.contains("Poppins-Regular"));
        QVERIFY(!bytes.contains("Poppins-Bold"));
        QVERIFY(!bytes.contains("DejaVu") && !bytes.contains("Helvetica") && !bytes.contains("Arial"));
        PdfReader pdf(bytes);
        QVERIFY(pdf.contains(0, QStringLiteral("Colaboradores do Mês")));
        QVERIFY(pdf.contains(0, QStringLiteral("1º")));
    }

    void unreadableAssetsFail_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("asFont");
        QTest::newRow("missing font") << ":/assets/fonts/Nada.ttf" << true;
        QTest::newRow("picture as font") << ":/assets/images/logo1.png" << true;
        QTest::newRow("missing picture") << ":/assets/images/nada.png" << false;
        QTest::newRow("font as picture") << ":/assets/fonts/Poppins-Regular.ttf" << false;
    }

    void unreadableAssetsFail()
    {
        QFETCH(QString, path);
        QFETCH(bool, asFont);
        if (asFont)
            QVERIFY_THROWS_EXCEPTION(FileSystemException, Font::trueType(path));
        else
            QVERIFY_THROWS_EXCEPTION(FileSystemException, Image::fromFile(path));
    }
};

QTEST_MAIN(PdfComposerTest)
#include "test_pdf_composer.moc"
