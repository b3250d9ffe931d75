// Fading a widget in from the background behind it: hidden at first in that
// colour, clicks reaching it meanwhile, the cover following its size and
// gone at the end, the widget as it is then.

#include "widgets/notices/fade_in.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

class FadeInTest : public QObject {
    Q_OBJECT
private slots:
    void fadesInFromTheBackgroundAndGoes()
    {
        QWidget window;
        QPalette palette = window.palette();
        const QColor background(0x20, 0x20, 0x80);
        palette.setColor(QPalette::Window, background);
        window.setPalette(palette);
        window.setAutoFillBackground(true);
        window.resize(200, 300);
        auto *content = new QWidget(&window);
        content->setGeometry(0, 0, 200, 300);
        auto *button = new QPushButton(QStringLiteral("Ok"), content);
        button->setGeometry(20, 20, 100, 40);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        const QColor shown = window.grab().toImage().pixelColor(70, 40);
        QVERIFY(shown != background);

        FadeIn::run(content, 600);
        QWidget *cover = FadeIn::coverOf(content);
        QVERIFY(cover);
        QCOMPARE(window.grab().toImage().pixelColor(70, 40), background);

        QSignalSpy clicked(button, &QPushButton::clicked);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(clicked.size(), 1);

        content->resize(200, 500);
        QCOMPARE(cover->geometry(), content->rect());
        // A child added during the fade stays under the cover.
        auto *late = new QWidget(content);
        late->show();
        QCOMPARE(content->children().last(), cover);

        QTRY_VERIFY(!FadeIn::coverOf(content));
        QCOMPARE(window.grab().toImage().pixelColor(70, 40), shown);
    }
};

QTEST_MAIN(FadeInTest)
#include "test_fade_in.moc"
