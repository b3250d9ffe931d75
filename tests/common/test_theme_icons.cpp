// Icons drawn in the theme's colours where they sit: a glyph on a filled
// button stands out from the fill (a dark paper clip on the red button is
// drawn white, as the button's text), and the date picker's month arrows
// are the theme's white chevrons on its dark header, not the toolkit's
// green arrows.

#include "app/app_setup.h"
#include "platform/glyphs.h"
#include "platform/icon_font.h"
#include "widgets/common/date_picker_dialog.h"
#include "widgets/theme/theme.h"

#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The pixels of `widget` drawn in `area` that are of a kind: light (white,
// or nearly where a thin stroke is smoothed over its ground), dark, or of a
// green hue.
struct Kinds {
    int white = 0;
    int green = 0;
    int dark = 0;
};

Kinds kindsIn(QWidget *widget, const QRect &area)
{
    const QImage picture = widget->grab().toImage();
    const qreal ratio = picture.devicePixelRatio();
    Kinds kinds;
    const QRect pixels(area.topLeft() * ratio, area.size() * ratio);
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = picture.pixelColor(x, y);
            if (c.alpha() < 128)
                continue;
            if (c.red() > 200 && c.green() > 170 && c.blue() > 170)
                ++kinds.white;
            else if (c.green() > c.red() + 40 && c.green() > c.blue() + 40)
                ++kinds.green;
            else if (c.red() < 110 && c.green() < 110 && c.blue() < 110)
                ++kinds.dark;
        }
    }
    return kinds;
}

// Where a push button without text draws its icon: in its middle.
QRect iconArea(QPushButton *button)
{
    const QSize icon = button->iconSize();
    return QRect(QPoint((button->width() - icon.width()) / 2, (button->height() - icon.height()) / 2), icon);
}

} // namespace

class ThemeIconsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        AppSetup::loadFonts();
        AppSetup::applyLooksAndBehaviour(*qApp);
    }

    // A one-colour glyph that would hardly show on its button's fill is
    // drawn in the button's text colour; one that shows keeps its colour,
    // and so does a glyph on a button without a fill.
    void glyphsStandOutOnTheirButtons_data()
    {
        QTest::addColumn<QString>("variant");   // "" for the filled red button
        QTest::addColumn<QColor>("glyph");
        QTest::addColumn<QString>("expected");   // "white" or "kept"
        QTest::newRow("dark on the red button") << QString() << Theme::darkGrey << u"white"_qs;
        QTest::newRow("brand red on the red button") << QString() << Theme::brandRed << u"white"_qs;
        QTest::newRow("white on the red button") << QString() << QColor(Qt::white) << u"white"_qs;
        QTest::newRow("dark on a text button") << u"text"_qs << Theme::darkGrey << u"kept"_qs;
    }
    void glyphsStandOutOnTheirButtons()
    {
        QFETCH(QString, variant);
        QFETCH(QColor, glyph);
        QFETCH(QString, expected);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        // Its icon alone, for the picture to hold nothing else.
        auto *button = new QPushButton;
        if (!variant.isEmpty())
            button->setProperty("variant", variant);
        button->setIcon(IconFont::icon(Glyphs::attachFile, glyph, 20));
        layout->addWidget(button, 0, Qt::AlignLeft);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const Kinds kinds = kindsIn(button, iconArea(button));
        if (expected == u"white"_qs) {
            QVERIFY2(kinds.white > 8 && kinds.dark == 0, qPrintable(QStringLiteral("%1 white, %2 dark").arg(kinds.white).arg(kinds.dark)));
        } else {
            QVERIFY2(kinds.dark > 8, qPrintable(QStringLiteral("%1 dark").arg(kinds.dark)));
        }
    }

    void datePickerArrowsAreTheThemesChevrons()
    {
        DatePickerDialog dialog(QStringLiteral("Data"), QDate(2024, 1, 1), QDate(2030, 12, 31), QDate(2026, 6, 15));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"}) {
            auto *arrow = dialog.findChild<QToolButton *>(QString::fromLatin1(name));
            QVERIFY(arrow);
            const Kinds kinds = kindsIn(arrow, arrow->rect());
            QVERIFY2(kinds.green == 0 && kinds.white > 10,
                     qPrintable(QStringLiteral("%1: %2 green, %3 white").arg(name).arg(kinds.green).arg(kinds.white)));
        }
    }
};

QTEST_MAIN(ThemeIconsTest)
#include "test_theme_icons.moc"
