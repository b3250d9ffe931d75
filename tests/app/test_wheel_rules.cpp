// The mouse wheel changes only what the person picked (WheelGuard): a value
// field steps only once clicked, tabbed to or worked by keys, never when the
// focus came with its dialog or the page slid it under the pointer; a month
// calendar and a tab bar never turn under it; a strip of cards scrolls
// sideways only by a sideways turn or Shift. Turns come as the window system
// delivers them (support/wheel.h); on a real X server:
// test_real_screen_wheel.cpp.

#include "support/wheel.h"

#include "app/app_setup.h"
#include "widgets/common/month_calendar.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace {

QWidget *makeField(const QString &kind)
{
    if (kind == u"combo") {
        auto *combo = new QComboBox;
        for (int month = 1; month <= 12; ++month)
            combo->addItem(QLocale().standaloneMonthName(month));
        combo->setCurrentIndex(5);
        return combo;
    }
    if (kind == u"spin") {
        auto *spin = new QSpinBox;
        spin->setRange(0, 100);
        spin->setValue(50);
        return spin;
    }
    return new QDateEdit(QDate(2025, 6, 15));
}

QVariant valueOf(const QWidget *field)
{
    if (const auto *combo = qobject_cast<const QComboBox *>(field))
        return combo->currentIndex();
    if (const auto *spin = qobject_cast<const QSpinBox *>(field))
        return spin->value();
    return qobject_cast<const QDateEdit *>(field)->date();
}

// One notch of a mouse wheel turned towards the person, over the field.
void turnWheel(QWidget *field)
{
    const QPointF at(field->width() / 2.0, field->height() / 2.0);
    QWheelEvent wheel(at, field->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(field, &wheel);
}

// A page that scrolls: `widgets` above a long empty stretch.
void showPage(QScrollArea &page, std::initializer_list<QWidget *> widgets)
{
    page.resize(400, 300);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    for (QWidget *widget : widgets)
        column->addWidget(widget);
    column->addSpacing(2000);
    page.setWidget(content);
    page.setWidgetResizable(true);
    page.show();
}

} // namespace

class WheelRulesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        AppSetup::applyLooksAndBehaviour(*qApp);
    }

    void wheelStepsOnlyAFocusedField_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("focused");
        for (const char *kind : {"combo", "spin", "date"}) {
            QTest::addRow("%s, scrolling past", kind) << QString::fromLatin1(kind) << false;
            QTest::addRow("%s, focused", kind) << QString::fromLatin1(kind) << true;
        }
    }
    void wheelStepsOnlyAFocusedField()
    {
        QFETCH(QString, kind);
        QFETCH(bool, focused);
        QScrollArea page;
        auto *other = new QLineEdit;
        QWidget *field = makeField(kind);
        showPage(page, {other, field});
        QVERIFY(QTest::qWaitForWindowActive(&page));
        (focused ? field : other)->setFocus(Qt::MouseFocusReason);
        QTRY_VERIFY(focused ? field->hasFocus() : other->hasFocus());
        // The wheel alone never gives these fields the focus.
        QVERIFY((field->focusPolicy() & Qt::WheelFocus) != Qt::WheelFocus);

        const QVariant before = valueOf(field);
        turnWheel(field);
        if (focused) {
            QVERIFY(valueOf(field) != before);
            QCOMPARE(page.verticalScrollBar()->value(), 0);
        } else {
            QCOMPARE(valueOf(field), before);
            QVERIFY(page.verticalScrollBar()->value() > 0);
            QVERIFY(!field->hasFocus());
        }
    }

    // A focused drop-down lower on the page: a scroll that brings it under
    // the resting pointer goes on scrolling the page, also after a pause;
    // once the pointer moves onto it, the wheel steps it.
    void pageScrollPassesOverAFocusedField()
    {
        QScrollArea page;
        auto *above = new QWidget;
        above->setFixedHeight(400);
        auto *combo = static_cast<QComboBox *>(makeField(u"combo"_qs));
        showPage(page, {above, combo});
        QVERIFY(QTest::qWaitForWindowActive(&page));
        // Picked by Tab (the window's activation alone gave it the focus).
        above->setFocusPolicy(Qt::StrongFocus);
        above->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(above, Qt::Key_Tab);
        QTRY_VERIFY(combo->hasFocus());
        QVERIFY(WheelGuard::isPicked(combo));
        QScrollBar *scroll = page.verticalScrollBar();
        const QPoint pointer(page.width() / 2, 40);
        const auto underPointer = [&] { return combo->rect().contains(combo->mapFrom(&page, pointer)); };

        Wheel wheel;
        wheel.pause();
        int turns = 0;
        for (; !underPointer() && turns < 40; ++turns)
            wheel.turn(&page, pointer, -Wheel::notch);
        QVERIFY(underPointer());
        // The same gesture turns on over the field.
        int scrolled = scroll->value();
        wheel.gesture(&page, pointer, -1);
        QCOMPARE(combo->currentIndex(), 5);
        QVERIFY(scroll->value() > scrolled);

        // After a pause, the pointer still resting where the page put the field.
        scroll->setValue(scroll->value() + combo->mapTo(&page, combo->rect().center()).y() - pointer.y());
        QVERIFY(underPointer());
        scrolled = scroll->value();
        wheel.pause();
        wheel.gesture(&page, pointer, -1);
        QCOMPARE(combo->currentIndex(), 5);
        QVERIFY(scroll->value() > scrolled);

        // The person moves onto the field and turns: it steps, the page stays.
        scroll->setValue(scroll->value() + combo->mapTo(&page, combo->rect().center()).y() - 150);
        scrolled = scroll->value();
        const QPoint onField = combo->mapTo(&page, combo->rect().center());
        QVERIFY(onField != pointer);
        QTest::mouseMove(&page, onField);
        wheel.pause();
        wheel.gesture(&page, onField, -1);
        QCOMPARE(combo->currentIndex(), 6);
        QCOMPARE(scroll->value(), scrolled);
    }

    // A month calendar on a page: the wheel over its days scrolls the page
    // and never turns the month, even after a day was clicked.
    void wheelOverACalendarScrollsThePage_data()
    {
        QTest::addColumn<bool>("focused");
        QTest::newRow("scrolling past") << false;
        QTest::newRow("after a click on it") << true;
    }
    void wheelOverACalendarScrollsThePage()
    {
        QFETCH(bool, focused);
        QScrollArea page;
        auto *calendar = new MonthCalendar;
        calendar->setFocusedDay(QDate(2025, 6, 15));
        showPage(page, {calendar});
        QVERIFY(QTest::qWaitForWindowActive(&page));
        auto *days = calendar->grid()->findChild<QTableView *>();
        QVERIFY(days);
        if (focused) {
            days->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(days->hasFocus());
        }

        turnWheel(days->viewport());
        QCOMPARE(calendar->focusedDay(), QDate(2025, 6, 15));
        QCOMPARE(calendar->title(), QStringLiteral("junho de 2025"));
        QCOMPARE(calendar->grid()->monthShown(), 6);
        QVERIFY(page.verticalScrollBar()->value() > 0);
    }

    // A value field takes the wheel only once the person picked it: a field
    // a dialog opened on (the program's focus) lets the wheel scroll the
    // page until it is clicked, tabbed to or worked by a key.
    void wheelStepsOnlyAPickedField_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("steps");
        for (const char *kind : {"combo", "spin", "date"}) {
            QTest::addRow("%s, opened on it", kind) << QString::fromLatin1(kind) << u"opened"_qs << false;
            QTest::addRow("%s, opened on it, after a key elsewhere", kind) << QString::fromLatin1(kind)
                                                                           << u"opened after a key"_qs << false;
            QTest::addRow("%s, tabbed to", kind) << QString::fromLatin1(kind) << u"tab"_qs << true;
            QTest::addRow("%s, tabbed back to", kind) << QString::fromLatin1(kind) << u"backtab"_qs << true;
            QTest::addRow("%s, clicked", kind) << QString::fromLatin1(kind) << u"click"_qs << true;
            QTest::addRow("%s, opened on it, then a key", kind) << QString::fromLatin1(kind) << u"key"_qs << true;
            QTest::addRow("%s, tabbed to, then left", kind) << QString::fromLatin1(kind) << u"left"_qs << false;
        }
    }
    void wheelStepsOnlyAPickedField()
    {
        QFETCH(QString, kind);
        QFETCH(QString, how);
        QFETCH(bool, steps);
        QScrollArea page;
        auto *before = new QLineEdit;
        QWidget *field = makeField(kind);
        auto *after = new QLineEdit;
        showPage(page, {before, field, after});
        QVERIFY(QTest::qWaitForWindowActive(&page));
        if (how == u"tab" || how == u"left") {
            before->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(before, Qt::Key_Tab);
        } else if (how == u"backtab") {
            after->setFocus(Qt::MouseFocusReason);
            QTest::keyClick(after, Qt::Key_Backtab);
        } else if (how == u"click") {
            before->setFocus(Qt::OtherFocusReason);
            QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(12, field->height() / 2));
            if (auto *combo = qobject_cast<QComboBox *>(field))
                combo->hidePopup();
        } else {
            if (how == u"opened after a key")
                QTest::keyClick(before, Qt::Key_X);
            // As a dialog opening on its first field gives it the keyboard.
            field->setFocus(Qt::OtherFocusReason);
        }
        QTRY_VERIFY(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));
        QVariant value = valueOf(field);
        if (how == u"key") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
            QVERIFY(valueOf(field) != value);
            value = valueOf(field);
        }
        if (how == u"left") {
            // Away by the program and back: the pick went with the focus.
            before->setFocus(Qt::OtherFocusReason);
            field->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));
        }

        turnWheel(field);
        if (steps) {
            QVERIFY(valueOf(field) != value);
            QCOMPARE(page.verticalScrollBar()->value(), 0);
        } else {
            QCOMPARE(valueOf(field), value);
            QVERIFY(page.verticalScrollBar()->value() > 0);
        }
    }

    // A tab bar never changes its tab under the wheel: the page scrolls,
    // also while the bar has the focus.
    void wheelOverATabBarScrollsThePage()
    {
        QScrollArea page;
        auto *tabs = new QTabBar;
        for (const char *name : {"Liderança", "Comunicação", "Atendimento"})
            tabs->addTab(QString::fromUtf8(name));
        tabs->setCurrentIndex(1);
        auto *above = new QWidget;
        above->setFixedHeight(150);
        showPage(page, {above, tabs});
        QVERIFY(QTest::qWaitForWindowActive(&page));
        tabs->setFocus(Qt::MouseFocusReason);
        Wheel wheel;
        for (const int notches : {-1, +1}) {
            page.verticalScrollBar()->setValue(notches < 0 ? 0 : 100);
            const int scrolled = page.verticalScrollBar()->value();
            wheel.pause();
            wheel.gesture(&page, tabs->mapTo(&page, tabs->tabRect(1).center()), notches);
            QCOMPARE(tabs->currentIndex(), 1);
            QVERIFY(notches < 0 ? page.verticalScrollBar()->value() > scrolled
                                : page.verticalScrollBar()->value() < scrolled);
        }
    }

    // A strip of cards that scrolls sideways, in a page: the upright wheel
    // scrolls the page; a sideways wheel, or the upright one with Shift,
    // scrolls the strip and leaves the page.
    void stripScrollsSidewaysBySidewaysTurnsOnly()
    {
        QScrollArea page;
        auto *strip = new QScrollArea;
        strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        strip->setFixedHeight(120);
        auto *cards = new QWidget;
        cards->setFixedSize(2400, 100);
        strip->setWidget(cards);
        showPage(page, {strip});
        QVERIFY(QTest::qWaitForWindowActive(&page));
        QScrollBar *down = page.verticalScrollBar();
        QScrollBar *along = strip->horizontalScrollBar();
        QVERIFY(along->maximum() > 0);
        const QPoint onCards = cards->mapTo(&page, QPoint(60, 50));
        Wheel wheel;

        wheel.pause();
        wheel.gesture(&page, onCards, -2);
        QCOMPARE(along->value(), 0);
        QVERIFY(down->value() > 0);

        down->setValue(0);
        wheel.pause();
        wheel.turnHolding(&page, onCards, -Wheel::notch, Qt::ShiftModifier);
        QVERIFY(along->value() > 0);
        QCOMPARE(down->value(), 0);
        const int moved = along->value();
        wheel.pause();
        wheel.turnHolding(&page, onCards, +Wheel::notch, Qt::ShiftModifier);
        QVERIFY(along->value() < moved);

        along->setValue(0);
        wheel.pause();
        wheel.sideways(&page, onCards, -Wheel::notch);
        QVERIFY(along->value() > 0);
        QCOMPARE(down->value(), 0);
    }
};

QTEST_MAIN(WheelRulesTest)

#include "test_wheel_rules.moc"
