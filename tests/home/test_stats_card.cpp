// The statistics card in the application's text face and theme, at the sizes
// the home tab gives it: its three figures always fit under the title, the
// title shows whole and breaks no word, and the drop-down stands beside it,
// or under it where they do not fit side by side.

#include "app/app_setup.h"
#include "widgets/common/clamped_text.h"
#include "widgets/home/stats_card.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

class StatsCardTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppSetup::loadFonts();
        AppSetup::applyLooksAndBehaviour(*qApp);
    }
    void cleanup() { Theme::setTextFactor(1.0); }

    // The home tab's content width (the window's less 24 px on each side):
    // its first grid has two columns of ratio 1.6 above 700, one of 1.3 up
    // to it.
    void figuresFitUnderTheTitle_data()
    {
        QTest::addColumn<int>("content");
        QTest::newRow("700, one column") << 700;
        QTest::newRow("701, the shortest") << 701;
        QTest::newRow("800 px window, page scrolling") << 742;
        QTest::newRow("800 px window") << 752;
        QTest::newRow("900") << 900;
        QTest::newRow("1600 px window") << 1552;
    }
    void figuresFitUnderTheTitle()
    {
        QFETCH(int, content);
        Theme::setTextFactor(Theme::factorForWidth(content + 48));
        const bool two = content > 700;
        const int width = two ? (content - 16) / 2 : content;
        StatsCard card;
        card.resize(width, qRound(width / (two ? 1.6 : 1.3)));
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));

        for (const QString &category : StatsCard::categories()) {
            card.categoryBox()->setCurrentText(category);
            const QString first = StatsCard::figuresOf(category).constFirst().title + u'=';
            QTRY_VERIFY(!card.shownFigures().isEmpty() && card.shownFigures().constFirst().startsWith(first));
            QCOMPARE(card.shownFigures().size(), 3);
            QWidget *title = card.title();
            int above = title->mapTo(&card, QPoint(0, title->height())).y();
            const auto figures = card.findChildren<QWidget *>(u"statFigure"_qs);
            for (QWidget *figure : figures) {
                if (!figure->isVisibleTo(&card))
                    continue;
                QTRY_VERIFY(figure->height() >= figure->sizeHint().height());
                QVERIFY(figure->mapTo(&card, QPoint()).y() >= above);
                above = figure->mapTo(&card, QPoint(0, figure->height())).y();
            }
            // Inside the card's padding: 16 px, down to 8 where a title on
            // two lines leaves the figures less room.
            QVERIFY2(above <= card.height() - 8, qPrintable(QString::number(above)));
            QCOMPARE(card.findChild<QScrollArea *>(u"statFigures"_qs)->verticalScrollBar()->maximum(), 0);
            // Whole, on two lines where the drop-down leaves less than one.
            QVERIFY(!card.title()->isClampedAt(card.title()->width()));
            QVERIFY(!card.title()->linesAt(card.title()->width()).constLast().endsWith(QChar(0x2026)));
            QCOMPARE(card.title()->height(), card.title()->heightForWidth(card.title()->width()));
            // No word broken, and the drop-down clear of the title.
            const QStringList words = card.title()->linesAt(card.title()->width()).join(u' ').split(u' ');
            for (const QString &word : {u"Estatísticas"_qs, u"de"_qs, u"Atendimento"_qs})
                QVERIFY2(words.contains(word), qPrintable(words.join(u'|')));
            QComboBox *box = card.categoryBox();
            QVERIFY(card.contentsRect().contains(box->geometry()));
            QVERIFY(!box->geometry().intersects(title->geometry()));
            // Side by side wherever the title has more than its longest word
            // beside the drop-down: always in a wide card.
            if (width > 600)
                QVERIFY(card.categoryBesideTitle());
        }
    }
};

QTEST_MAIN(StatsCardTest)
#include "test_stats_card.moc"
