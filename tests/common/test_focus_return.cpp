// Where the keyboard goes back to after a list is drawn anew (a reload after
// a save or a delete) and after a dialog opened from a record closes: the
// same record's control, else a neighbour's, unless the person moved the
// focus meanwhile (FocusReturn).

#include "app/app_setup.h"

#include "widgets/behaviour/focus_return.h"
#include "widgets/common/clear_layout.h"

#include <QApplication>
#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A window with a button, a list of record cards (each with "edit" and
// "delete") and a button after it.
struct Page {
    QWidget window;
    QPushButton *before = new QPushButton(QStringLiteral("Antes"));
    QWidget *list = new QWidget;
    QVBoxLayout *rows = new QVBoxLayout(list);
    QPushButton *after = new QPushButton(QStringLiteral("Depois"));

    Page()
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(before);
        column->addWidget(list);
        column->addWidget(after);
        window.resize(300, 400);
    }

    void draw(const QList<int> &ids)
    {
        clearLayout(rows);
        for (int id : ids) {
            auto *card = new QFrame;
            card->setObjectName(QStringLiteral("card"));
            FocusReturn::setRecord(card, id);
            auto *line = new QHBoxLayout(card);
            for (const char *name : {"edit", "delete"}) {
                auto *button = new QToolButton;
                button->setObjectName(QString::fromLatin1(name));
                button->setFocusPolicy(Qt::StrongFocus);
                line->addWidget(button);
            }
            rows->addWidget(card);
        }
    }

    QWidget *control(int id, const char *name) const
    {
        for (auto *card : list->findChildren<QFrame *>(QStringLiteral("card")))
            if (card->property("varenaRecordId").toInt() == id && card->isVisibleTo(&window))
                return card->findChild<QWidget *>(QString::fromLatin1(name));
        return nullptr;
    }
};

} // namespace

class FocusReturnTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    void theListPutsTheFocusBackOnTheRecord_data()
    {
        QTest::addColumn<int>("from");          // the record whose control has the focus
        QTest::addColumn<QList<int>>("redrawn");
        QTest::addColumn<bool>("ringFirst");    // drawn empty first (a load's ring)
        QTest::addColumn<int>("to");            // the record whose control has it after
        QTest::newRow("another order") << 2 << QList<int>{3, 2, 1} << false << 2;
        QTest::newRow("after a load") << 2 << QList<int>{1, 2, 3} << true << 2;
        QTest::newRow("gone: the next one") << 2 << QList<int>{1, 3} << false << 3;
        QTest::newRow("the last gone: the one before") << 3 << QList<int>{1, 2} << true << 2;
    }
    void theListPutsTheFocusBackOnTheRecord()
    {
        QFETCH(int, from);
        QFETCH(QList<int>, redrawn);
        QFETCH(bool, ringFirst);
        QFETCH(int, to);
        Page page;
        page.draw({1, 2, 3});
        page.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        page.control(from, "delete")->setFocus(Qt::TabFocusReason);
        if (ringFirst) {
            page.draw({});
            QTest::qWait(20);
        }
        page.draw(redrawn);
        QTRY_COMPARE(QApplication::focusWidget(), page.control(to, "delete"));
    }

    // A control the person chose while the list was drawn keeps the focus.
    void aFocusMovedMeanwhileStays()
    {
        Page page;
        page.draw({1, 2, 3});
        page.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        page.control(2, "edit")->setFocus(Qt::TabFocusReason);
        page.draw({});
        page.after->setFocus(Qt::TabFocusReason);
        page.draw({1, 2, 3});
        QTest::qWait(50);
        QCOMPARE(QApplication::focusWidget(), page.after);
    }

    // A button hidden while it has the focus, with another shown in its
    // place on the same turn ("Mostrar Resposta" and the ratings): the
    // focus goes to that one, not nowhere.
    void theControlShownInThePlaceOfThePressedOneTakesTheFocus()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *pressed = new QPushButton(QStringLiteral("Mostrar Resposta"));
        auto *ratings = new QWidget;
        auto *row = new QHBoxLayout(ratings);
        for (const char *text : {"Errei", "Bom"})
            row->addWidget(new QPushButton(QString::fromLatin1(text)));
        ratings->hide();
        column->addWidget(new QPushButton(QStringLiteral("Voltar")));
        column->addWidget(pressed);
        column->addWidget(ratings);
        window.resize(300, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        pressed->setFocus(Qt::TabFocusReason);
        pressed->hide();
        ratings->show();
        QTRY_VERIFY(QApplication::focusWidget() && ratings->isAncestorOf(QApplication::focusWidget()));
    }

    // A dialog opened from a record's control gives the keyboard back to
    // that record's control when the list was drawn anew meanwhile, before
    // or after it closed.
    void aDialogGivesTheFocusToTheRecordDrawnAnew_data()
    {
        QTest::addColumn<bool>("drawnWhileOpen");
        QTest::newRow("drawn while it is open") << true;
        QTest::newRow("drawn after it closed") << false;
    }
    void aDialogGivesTheFocusToTheRecordDrawnAnew()
    {
        QFETCH(bool, drawnWhileOpen);
        Page page;
        page.draw({1, 2, 3});
        page.window.show();
        QVERIFY(QTest::qWaitForWindowActive(&page.window));
        page.control(2, "edit")->setFocus(Qt::TabFocusReason);
        auto *dialog = new QDialog(&page.window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        new QPushButton(QStringLiteral("Salvar"), dialog);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        if (drawnWhileOpen) {
            page.draw({3, 1, 2});
            QTest::qWait(20);
        }
        dialog->accept();
        if (!drawnWhileOpen)
            page.draw({3, 1, 2});
        QTRY_COMPARE(QApplication::focusWidget(), page.control(2, "edit"));
    }

    // The keyboard given back to a control the page has scrolled away from
    // (Tab went through the page to a floating card): with the ring, the
    // control is brought into view; after a mouse press, the page stays.
    void aControlGivenBackWithTheRingIsBroughtIntoView_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("keyboard") << true;
        QTest::newRow("mouse") << false;
    }
    void aControlGivenBackWithTheRingIsBroughtIntoView()
    {
        QFETCH(bool, byKeyboard);
        QWidget window;
        auto *area = new QScrollArea(&window);
        auto *page = new QWidget;
        auto *column = new QVBoxLayout(page);
        auto *top = new QPushButton(QStringLiteral("Fone"));
        column->addWidget(top);
        column->addSpacing(2000);
        column->addWidget(new QPushButton(QStringLiteral("Fim")));
        area->setWidget(page);
        area->setWidgetResizable(true);
        (new QVBoxLayout(&window))->addWidget(area);
        window.resize(300, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        top->setFocus(Qt::TabFocusReason);
        if (byKeyboard)
            QTest::keyClick(top, Qt::Key_Shift, Qt::NoModifier);   // (a modifier alone is no act)
        const FocusReturn::Place place = FocusReturn::placeOf(top);
        if (byKeyboard)
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            QTest::mouseClick(area->viewport(), Qt::LeftButton);
        area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        top->clearFocus();
        QVERIFY(top->visibleRegion().isEmpty());
        FocusReturn::giveBack(place, &window);
        QCOMPARE(QApplication::focusWidget(), top);
        QCOMPARE(!top->visibleRegion().isEmpty(), byKeyboard);
    }
};

QTEST_MAIN(FocusReturnTest)
#include "test_focus_return.moc"
