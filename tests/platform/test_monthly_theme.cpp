#include "platform/icon_font.h"
#include "utils/monthly_theme.h"
#include "widgets/shell/snow_overlay.h"

#include <QDate>
#include <QFontMetrics>
#include <QPushButton>
#include <QVBoxLayout>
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

    void snowFlakesStartWithinTheirRanges()
    {
        QWidget card;
        auto *snow = new SnowOverlay(&card);
        const SnowOverlay::Settings &s = snow->settings();
        QCOMPARE(int(snow->flakes().size()), 150);
        QCOMPARE(s.flakeSize, 4);
        QCOMPARE(s.color.rgba(), 0xFFF44336u);
        for (const SnowOverlay::Flake &f : snow->flakes()) {
            QVERIFY(f.left >= 90 && f.left <= 230);
            QVERIFY(f.sway >= 20 && f.sway <= 110);
            QVERIFY(f.swayTimeMs >= 5000 && f.swayTimeMs <= 20000);
            QVERIFY(f.fallTimeMs >= 10000 && f.fallTimeMs <= 60000);
            QVERIFY(f.top >= 200 && f.top <= 540);
            QCOMPARE(snow->opacity(f), 1.0);
            QCOMPARE(snow->position(f), QPointF(f.left, f.top));
        }
    }

    void snowFallsFadesSwaysAndStartsAgain()
    {
        QWidget card;
        SnowOverlay::Settings settings;
        settings.flakeCount = 1;
        auto *snow = new SnowOverlay(&card, settings, 7);
        const SnowOverlay::Flake first = snow->flakes().front();

        // Half way down: even speed, partly faded (a circular ease-in fades late).
        snow->advance(first.fallTimeMs / 2);
        const SnowOverlay::Flake &flake = snow->flakes().front();
        QCOMPARE(flake.startMs, qint64(0));
        QVERIFY(qAbs(snow->position(flake).y() - (first.top + (540 - first.top) / 2.0)) < 0.01);
        const qreal halfway = snow->opacity(flake);
        QVERIFY(halfway < 1.0 && halfway > 0.5);

        // At the end of the fall the flake starts again from 200 with new values.
        snow->advance(first.fallTimeMs - first.fallTimeMs / 2);
        const SnowOverlay::Flake &again = snow->flakes().front();
        QCOMPARE(again.top, 200);
        QCOMPARE(again.startMs, qint64(first.fallTimeMs));
        QCOMPARE(snow->opacity(again), 1.0);
        QVERIFY(again.left >= 90 && again.left <= 230);
    }

    void swayGoesBackAndForth()
    {
        QWidget card;
        SnowOverlay::Settings settings;
        settings.flakeCount = 1;
        settings.fallTimeMinMs = settings.fallTimeMaxMs = 60000;
        settings.swayTimeMinMs = settings.swayTimeMaxMs = 5000;
        settings.swayMin = settings.swayMax = 100;
        auto *snow = new SnowOverlay(&card, settings, 3);
        const int left = snow->flakes().front().left;
        const QList<QPair<int, qreal>> path{{1250, 14.64}, {2500, 50}, {5000, 100}, {7500, 50}, {10000, 0}};
        qint64 now = 0;
        for (const auto &[at, offset] : path) {
            snow->advance(at - now);
            now = at;
            QVERIFY2(qAbs(snow->position(snow->flakes().front()).x() - (left + offset)) < 0.1,
                     qPrintable(QString::number(at)));
        }
    }

    void snowCoversTheCardAndLetsTheMouseThrough()
    {
        QWidget card;
        auto *layout = new QVBoxLayout(&card);
        auto *button = new QPushButton(QStringLiteral("Abaixo da neve"));
        layout->addWidget(button);
        auto *snow = new SnowOverlay(&card);
        card.resize(600, 700);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));

        QCOMPARE(snow->geometry(), card.rect());
        QVERIFY(snow->testAttribute(Qt::WA_TransparentForMouseEvents));
        snow->raise(); // even drawn on top, it takes no click
        const QPoint centre = button->geometry().center();
        QCOMPARE(card.childAt(centre), button);
        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(card.windowHandle(), Qt::LeftButton, {}, centre);
        QCOMPARE(clicked.count(), 1);

        card.resize(800, 900);
        QCOMPARE(snow->geometry(), QRect(0, 0, 800, 900));

        QVERIFY(snow->isAnimating());
        const qint64 before = snow->elapsedMs();
        QTRY_VERIFY(snow->elapsedMs() > before);
        card.hide();
        QVERIFY(!snow->isAnimating());
    }
};

QTEST_MAIN(MonthlyThemeTest)
#include "test_monthly_theme.moc"
