// The education tab: the six guides in order, opening on "Finanças", pages
// that scroll inside their box, and the finance guide's resources, whose
// talk does nothing.

#include "support/fake_url_opener.h"
#include "support/test_env.h"

#include "platform/platform_services.h"
#include "platform/url_opener.h"
#include "widgets/education/educacional_section.h"

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTest>

// Shows the education section in a real window and drives it through its tab bar. Choosing a tab
// index makes the stacked page of the same index current, and a guide's topics are built at that
// moment. Widgets are found by object name, so the names used here must match those the section
// sets. A clicked resource reaches the fake URL opener installed in init(), which records what was
// opened in place of a browser.
class EducacionalSectionTest : public QObject {
    Q_OBJECT

    FakeUrlOpener *m_opener = nullptr;

    // Picks a resource card by its accessible name among the page's "guideResource" widgets. Gives
    // nullptr when no title matches, so callers verify the result before clicking.
    static QWidget *resource(QWidget *page, const QString &title)
    {
        for (QWidget *w : page->findChildren<QWidget *>(u"guideResource"_qs))
            if (w->accessibleName() == title)
                return w;
        return nullptr;
    }

private Q_SLOTS:
    void init()
    {
        auto opener = std::make_unique<FakeUrlOpener>();
        // The raw pointer is taken before the move, which leaves opener empty. A new fake for each
        // test starts the opened count afresh.
        m_opener = opener.get();
        Platform::setUrlOpener(std::move(opener));
    }

    void sixGuidesOpeningOnFinance()
    {
        EducacionalSection section;
        section.resize(1000, 900);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        QStringList tabs;
        for (int i = 0; i < section.tabs()->count(); ++i)
            tabs.append(section.tabs()->tabText(i));
        QCOMPARE(tabs, (QStringList{u"Finanças"_qs, u"Comunicação"_qs, u"Produtividade"_qs, u"Bem-estar"_qs,
                                    u"Segurança"_qs, u"Carreira"_qs}));
        QCOMPARE(section.tabs()->currentIndex(), 0);
        QCOMPARE(section.pages()->currentIndex(), 0);
        QCOMPARE(section.pages()->height(), EducacionalSection::pageHeight);
        // Only the guide shown is built; each other one on its first choice.
        // Thirty topics, five a guide.
        QCOMPARE(section.findChildren<QWidget *>(u"guideTopic"_qs).size(), 5);
        // Counting down from the last tab makes the first step a real change, since the section
        // opens on index 0. The walk ends on the finance guide, which is already built: the total
        // of 30 (6 x 5) shows that coming back adds no second copy.
        for (int i = section.pages()->count() - 1; i >= 0; --i) {
            section.tabs()->setCurrentIndex(i);
            QCOMPARE(section.pages()->currentIndex(), i);
            QCOMPARE(section.pages()->currentWidget()->findChildren<QWidget *>(u"guideTopic"_qs).size(), 5);
        }
        QCOMPARE(section.findChildren<QWidget *>(u"guideTopic"_qs).size(), 30);
        QCOMPARE(section.pages()->count(), 6);
        // A long guide scrolls inside its box.
        auto *finance = qobject_cast<QScrollArea *>(section.pages()->widget(0));
        QVERIFY(finance);
        // The range stays 0 until the layout makes the content taller than the viewport, so it is
        // polled.
        QTRY_VERIFY(finance->verticalScrollBar()->maximum() > 0);

        section.tabs()->setCurrentIndex(4);
        QCOMPARE(section.pages()->currentIndex(), 4);
        QStringList titles;
        for (QLabel *title : section.pages()->currentWidget()->findChildren<QLabel *>(u"guideTopicTitle"_qs))
            titles.append(title->text());
        QCOMPARE(titles.first(), u"1. Crie Senhas Fortes e Únicas"_qs);
        QCOMPARE(titles.last(), u"5. Mantenha Seus Dispositivos Atualizados"_qs);
    }

    void theResourcesOfTheFinanceGuide()
    {
        EducacionalSection section;
        section.resize(1000, 900);
        section.show();
        QVERIFY(QTest::qWaitForWindowExposed(&section));
        QWidget *page = section.pages()->widget(0);
        QCOMPARE(page->findChildren<QWidget *>(u"guideResource"_qs).size(), 4);
        QWidget *course = resource(page, u"Curso Gratuito: Organização Financeira"_qs);
        QVERIFY(course);
        QVERIFY(course->findChild<QLabel *>(u"openResource"_qs));
        QTest::mouseClick(course, Qt::LeftButton, {}, QPoint(10, 10));
        QCOMPARE(m_opener->opened.size(), 1);
        QCOMPARE(m_opener->opened.first().scheme(), u"https"_qs);

        QWidget *talk = resource(page, u"Palestra: A Psicologia do Dinheiro (Em breve)"_qs);
        QVERIFY(talk);
        QVERIFY(!talk->findChild<QLabel *>(u"openResource"_qs));
        QTest::mouseClick(talk, Qt::LeftButton, {}, QPoint(10, 10));
        // Still 1, from the course clicked before: the talk added nothing.
        QCOMPARE(m_opener->opened.size(), 1);
    }
};

QTEST_MAIN(EducacionalSectionTest)
#include "test_educacional_section.moc"
