#include "platform/icon_font.h"
#include "utils/monthly_theme.h"

#include <QDate>
#include <QFontMetrics>
#include <QtTest>

using IconFont::Glyph;
using IconFont::Style;

class MonthlyThemeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(IconFont::ensureLoaded());
    }

    void themeOfEachMonth_data()
    {
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QRgb>("primary");
        QTest::addColumn<QRgb>("secondary");
        QTest::addColumn<std::optional<Glyph>>("icon");
        QTest::addColumn<bool>("snow");

        const Glyph ribbon{Style::FontAwesomeSolid, 0xF4D6};
        for (int month = 1; month <= 9; ++month)
            QTest::addRow("month %d", month) << month << "Escala Médica" << 0xFFE30613u << 0xFF333333u
                                             << std::optional<Glyph>() << false;
        QTest::newRow("october") << 10 << "Outubro Rosa" << 0xFFE683A9u << 0xFFB35A7Du
                                 << std::optional<Glyph>(ribbon) << false;
        QTest::newRow("november") << 11 << "Novembro Azul" << 0xFF41A5D9u << 0xFF2C7296u
                                  << std::optional<Glyph>(ribbon) << false;
        QTest::newRow("december") << 12 << "Dezembro de Natal" << 0xFFD32F2Fu << 0xFF2E7D32u
                                  << std::optional<Glyph>(Glyph{Style::MaterialOutlined, 0xEA65}) << true;
    }

    void themeOfEachMonth()
    {
        QFETCH(int, month);
        QFETCH(QString, title);
        QFETCH(QRgb, primary);
        QFETCH(QRgb, secondary);
        QFETCH(std::optional<Glyph>, icon);
        QFETCH(bool, snow);

        const MonthlyTheme theme = MonthlyTheme::forMonth(month);
        QCOMPARE(theme.title, title);
        QCOMPARE(theme.primaryColor.rgba(), primary);
        QCOMPARE(theme.secondaryColor.rgba(), secondary);
        QCOMPARE(theme.icon, icon);
        QCOMPARE(theme.showSnow, snow);
        // The glyph exists in the font it names (no empty box on screen).
        if (icon)
            QVERIFY(QFontMetrics(IconFont::font(icon->style, 24)).inFontUcs4(icon->codePoint));

        if (month == QDate::currentDate().month())
            QCOMPARE(MonthlyTheme::getThemeForCurrentMonth().title, title);
    }

    void iconFontsDrawTheirGlyphs()
    {
        const QList<Glyph> glyphs{{Style::MaterialOutlined, 0xE8AD}, {Style::MaterialRounded, 0xEB3B},
                                  {Style::FontAwesomeSolid, 0xF4D6}, {Style::FontAwesomeBrands, 0xF09A}};
        for (const Glyph &glyph : glyphs) {
            QVERIFY(QFontMetrics(IconFont::font(glyph.style, 24)).inFontUcs4(glyph.codePoint));
            const QImage image = IconFont::pixmap(glyph, Qt::red, 24, 2.0).toImage();
            QCOMPARE(image.size(), QSize(48, 48));
            int inked = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    inked += qAlpha(image.pixel(x, y)) > 128;
            QVERIFY2(inked > 40, qPrintable(IconFont::family(glyph.style)));
        }
    }
};

QTEST_MAIN(MonthlyThemeTest)
#include "test_monthly_theme.moc"
