#include "widgets/theme/card_shadow.h"

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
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

class CardShadowTest : public QObject {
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
        auto *card = filledCard(&page, QColor(0xF0, 0xF0, 0xF0));
        card->setGeometry(50, 40, 100, 60);
        CardShadow::attach(card, 6, QColor(0, 0, 0, 160), 0, QPointF(0, 4));

        for (int paint = 0; paint < 2; ++paint) {
            const QImage shot = page.grab().toImage();
            const int below = qRed(shot.pixel(100, 102));
            const int above = qRed(shot.pixel(100, 38));
            QVERIFY2(below < 200 && above > below + 30, qPrintable(QStringLiteral("%1 / %2").arg(above).arg(below)));
            QCOMPARE(shot.pixel(10, 10), qRgb(255, 255, 255));
            // The card covers its own shadow.
            QCOMPARE(shot.pixel(100, 98), qRgb(0xF0, 0xF0, 0xF0));
            QCOMPARE(shot.pixel(52, 42), qRgb(0xF0, 0xF0, 0xF0));
        }
    }

    // The shadow is drawn beside the card, so it has to keep up with
    // everything that happens to the card.
    void theShadowFollowsTheCard()
    {
        QWidget page;
        page.resize(300, 300);
        auto *card = filledCard(nullptr, Qt::white);
        CardShadow::attach(card, 6, QColor(0, 0, 0, 60), 12, QPointF(0, 2));
        QVERIFY(!CardShadow::of(card)); // nowhere to draw it yet

        card->setParent(&page);
        card->setGeometry(40, 40, 100, 80);
        const QPointer<QWidget> rim = CardShadow::of(card);
        QVERIFY(rim);
        QCOMPARE(rim->parentWidget(), &page);
        QVERIFY(rim->testAttribute(Qt::WA_TransparentForMouseEvents));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QVERIFY(rim->isVisible());
        QVERIFY(rim->geometry().contains(card->geometry()));
        QCOMPARE(rim->geometry().center(), card->geometry().center());

        card->setGeometry(120, 150, 160, 100);
        QCOMPARE(rim->geometry().center(), card->geometry().center());
        QVERIFY(rim->geometry().contains(card->geometry()));

        // Stacked right under the card whatever the card's stacking.
        auto *other = filledCard(&page, Qt::blue);
        other->show();
        card->lower();
        QVERIFY(page.children().indexOf(rim) < page.children().indexOf(card));
        card->raise();
        QCOMPARE(page.children().indexOf(rim) + 1, page.children().indexOf(card));
        QCOMPARE(page.childAt(card->geometry().center()), card);
        QCOMPARE(page.childAt(card->geometry().topLeft() - QPoint(2, 2)), nullptr);

        card->hide();
        QVERIFY(!rim->isVisible());
        card->show();
        QVERIFY(rim->isVisible());

        // A card put in its page and hidden before the page first shows (a
        // tab not chosen): no shadow where the card is not.
        QWidget tabs;
        auto *unchosen = filledCard(nullptr, Qt::white);
        CardShadow::attach(unchosen, 6, QColor(0, 0, 0, 60), 12, QPointF(0, 2));
        auto *column = new QVBoxLayout(&tabs);
        column->addWidget(unchosen);
        unchosen->hide();
        tabs.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tabs));
        QVERIFY(CardShadow::of(unchosen));
        QVERIFY(!CardShadow::of(unchosen)->isVisible());
        unchosen->show();
        QTRY_VERIFY(CardShadow::of(unchosen)->isVisible());
        QTRY_COMPARE(CardShadow::of(unchosen)->geometry().center(), unchosen->geometry().center());

        // Another parent: the shadow moves with it; gone with the card.
        QWidget elsewhere;
        card->setParent(&elsewhere);
        QWidget *moved = CardShadow::of(card);
        QVERIFY(moved);
        QCOMPARE(moved->parentWidget(), &elsewhere);
        QVERIFY(rim.isNull()); // the old one went with the old parent
        const QPointer<QWidget> last = moved;
        delete card;
        QVERIFY(last.isNull());
    }

    // Cards scrolled into view one strip at a time, as a wheel does: every
    // card on screen is drawn whole, its shadow around it, none a blank box.
    void cardsScrolledIntoViewAreDrawnWhole()
    {
        QScrollArea area;
        area.resize(320, 240);
        auto *content = new QWidget;
        content->setAutoFillBackground(true);
        QPalette palette = content->palette();
        palette.setColor(QPalette::Window, Qt::white);
        content->setPalette(palette);
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(16);
        QList<QWidget *> cards;
        for (int i = 0; i < 12; ++i) {
            auto *card = filledCard(nullptr, QColor(0x30, 0x60, 0x90));
            card->setFixedHeight(90);
            auto *inner = filledCard(card, QColor(0xF0, 0xC0, 0x40));
            inner->setGeometry(10, 10, 40, 40);
            CardShadow::attach(inner, 4, QColor(0, 0, 0, 80), 4, QPointF(0, 1));
            CardShadow::attach(card, 6, QColor(0, 0, 0, 60), 8, QPointF(0, 2));
            column->addWidget(card);
            cards << card;
        }
        area.setWidget(content);
        area.setWidgetResizable(true);
        area.show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));

        QScrollBar *bar = area.verticalScrollBar();
        while (true) {
            QTest::qWait(1);
            const QImage shot = area.viewport()->grab().toImage();
            for (QWidget *card : std::as_const(cards)) {
                const QPoint centre = card->mapTo(area.viewport(), QPoint(card->width() / 2, card->height() / 2));
                const QPoint inner = card->mapTo(area.viewport(), QPoint(30, 30));
                if (!shot.rect().contains(centre) || !shot.rect().contains(inner))
                    continue;
                QCOMPARE(QColor(shot.pixel(centre)), QColor(0x30, 0x60, 0x90));
                QCOMPARE(QColor(shot.pixel(inner)), QColor(0xF0, 0xC0, 0x40));
            }
            if (bar->value() == bar->maximum())
                break;
            bar->setValue(bar->value() + 37);
        }
    }

    // Every suite links a watch (tests/startup) that turns a warning of
    // Qt's painting into a failure of the running test.
    void aPaintWarningFailsTheRunningTest()
    {
        QEvent poke(QEvent::User);
        QCoreApplication::sendEvent(this, &poke);
        QEXPECT_FAIL("", "a second painter on one picture is reported by every suite", Abort);
        QImage picture(8, 8, QImage::Format_ARGB32_Premultiplied);
        QPainter first(&picture);
        QPainter second(&picture);
    }

private:
    static QWidget *filledCard(QWidget *parent, const QColor &fill)
    {
        auto *card = new QWidget(parent);
        card->setAutoFillBackground(true);
        QPalette palette = card->palette();
        palette.setColor(QPalette::Window, fill);
        card->setPalette(palette);
        return card;
    }
};

QTEST_MAIN(CardShadowTest)
#include "test_card_shadow.moc"
