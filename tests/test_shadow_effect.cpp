#include "widgets/theme/shadow_effect.h"

#include <QImage>
#include <QPainter>
#include <QWidget>
#include <QtTest>

namespace {

// An opaque `size` rectangle with `pad` transparent pixels around it, as a
// card's picture comes with room for its shadow.
QImage paddedRect(QSize size, int pad)
{
    QImage image(size + QSize(2 * pad, 2 * pad), QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    QPainter p(&image);
    p.fillRect(QRect(QPoint(pad, pad), size), Qt::white);
    return image;
}

qint64 alphaSum(const QImage &image)
{
    qint64 sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += qAlpha(image.pixel(x, y));
    return sum;
}

} // namespace

class ShadowEffectTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blurSoftensTheEdgeAndKeepsTheShape_data()
    {
        QTest::addColumn<qreal>("radius");
        QTest::newRow("small") << qreal(4);
        QTest::newRow("card") << qreal(6);
        QTest::newRow("wide") << qreal(20);
        QTest::newRow("dialog") << qreal(40);
    }

    void blurSoftensTheEdgeAndKeepsTheShape()
    {
        QFETCH(qreal, radius);
        const int pad = int(std::ceil(radius)) + 2;
        const QSize size(160, 120);
        const QImage before = paddedRect(size, pad);
        QImage image = before;
        blurAlpha(image, radius);
        QCOMPARE(image.size(), before.size());
        QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);

        // As much shadow as there was shape, spread around it evenly.
        QVERIFY2(qAbs(alphaSum(image) - alphaSum(before)) < alphaSum(before) / 50,
                 qPrintable(QStringLiteral("%1 against %2").arg(alphaSum(image)).arg(alphaSum(before))));
        const int mid = image.height() / 2;
        for (int x = 0; x < image.width(); ++x)
            QVERIFY(qAbs(qAlpha(image.pixel(x, mid)) - qAlpha(image.pixel(image.width() - 1 - x, mid))) <= 1);
        for (int y = 0; y < image.height(); ++y)
            QVERIFY(qAbs(qAlpha(image.pixel(pad + 20, y)) - qAlpha(image.pixel(pad + 20, image.height() - 1 - y))) <= 1);

        // The old edge is the middle of the soft one; a radius out it has
        // faded to nothing a shadow's colour could show; the middle of the
        // shape stays solid.
        const int inside = qAlpha(image.pixel(pad, mid));
        const int outside = qAlpha(image.pixel(pad - 1, mid));
        QVERIFY2(inside > 127 && outside < 127 && outside > 0, qPrintable(QStringLiteral("%1 | %2").arg(outside).arg(inside)));
        QVERIFY(qAlpha(image.pixel(pad - int(radius), mid)) <= 3);
        QVERIFY(qAlpha(image.pixel(image.width() / 2, mid)) >= 230);
        // Black of that alpha, ready for the colour.
        QCOMPARE(qRed(image.pixel(image.width() / 2, mid)), 0);
    }

    void blurLeavesNothingToDoAlone()
    {
        // No radius: untouched; a picture in another format comes back
        // premultiplied and blurred.
        const QImage shape = paddedRect(QSize(20, 20), 6);
        QImage same = shape;
        blurAlpha(same, 0);
        QCOMPARE(same, shape);

        QImage other = shape.convertToFormat(QImage::Format_ARGB32);
        blurAlpha(other, 4);
        QCOMPARE(other.format(), QImage::Format_ARGB32_Premultiplied);
        QVERIFY(qAlpha(other.pixel(3, 16)) > 0);
    }

    void theShadowFallsUnderTheCardByItsOffset()
    {
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, Qt::white);
        page.setPalette(palette);
        page.resize(200, 160);
        auto *card = new QWidget(&page);
        card->setAutoFillBackground(true);
        QPalette cardPalette = card->palette();
        cardPalette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
        card->setPalette(cardPalette);
        card->setGeometry(50, 40, 100, 60);
        card->setGraphicsEffect(new ShadowEffect(6, QColor(0, 0, 0, 160), QPointF(0, 4), card));

        for (int paint = 0; paint < 2; ++paint) {
            // The second picture comes from the shadow made for the first.
            const QImage shot = page.grab().toImage();
            const int below = qRed(shot.pixel(100, 102));
            const int above = qRed(shot.pixel(100, 38));
            QVERIFY2(below < 200 && above > below + 30, qPrintable(QStringLiteral("%1 / %2").arg(above).arg(below)));
            QCOMPARE(shot.pixel(10, 10), qRgb(255, 255, 255));
            // The card covers its own shadow.
            QCOMPARE(shot.pixel(100, 98), qRgb(0xF0, 0xF0, 0xF0));
        }
    }
};

QTEST_MAIN(ShadowEffectTest)
#include "test_shadow_effect.moc"
