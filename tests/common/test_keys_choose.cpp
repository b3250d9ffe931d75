// Whatever a click chooses, the keyboard chooses: a day of a month grid, a
// row of a list drawn by Qt's own delegate, the first entry of a menu
// opened from the keyboard, a year picker opened on its year; and the keys
// of texts: Escape clears a search
// field as its clear button does, a text shown to be copied is a stop
// whose text Tab selects.

#include "support/keyboard.h"

#include "app/app_setup.h"
#include "widgets/behaviour/focus_mark.h"
#include "widgets/behaviour/row_choice.h"
#include "widgets/behaviour/text_keys.h"
#include "widgets/common/month_calendar.h"
#include "widgets/theme/theme.h"
#include "widgets/vacations/year_picker_dialog.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QDate kToday(2026, 3, 10);

// Pixels of the ring's red in a picture.
int ringPixels(const QImage &picture)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += QColor(image.pixel(x, y)) == Theme::brandRed ? 1 : 0;
    return count;
}

// A calendar under a button, the owner answering each day it is told
// of, as the home card and the vacation calendar do.
struct CalendarHost {
    QWidget window;
    MonthCalendar *calendar = new MonthCalendar;
    QList<QDate> tapped;

    CalendarHost()
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(calendar);
        layout->addWidget(new QPushButton(QStringLiteral("Depois")));
        calendar->setToday(kToday);
        calendar->setFocusedDay(kToday);
        calendar->setSelectedDay(kToday);
        QObject::connect(calendar, &MonthCalendar::dayTapped, calendar, [this](QDate day) {
            tapped << day;
            calendar->setSelectedDay(day);
        });
        window.resize(420, 420);
    }
    QTableView *days() const { return calendar->grid()->findChild<QTableView *>(); }
    // The grid's own pictures of the widgets shown inside it.
    QList<QWidget *> shownInside() const
    {
        QList<QWidget *> shown;
        for (QWidget *child : calendar->grid()->findChildren<QWidget *>())
            if (child->isVisible())
                shown << child;
        return shown;
    }
};

// A dialog with a field and a button.
struct FieldDialog {
    QDialog dialog;
    QLineEdit *field = new QLineEdit;
    QPushButton *ok = new QPushButton(QStringLiteral("OK"));

    FieldDialog()
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(field);
        layout->addWidget(ok);
    }
};

} // namespace

class KeysChooseTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { AppSetup::applyLooksAndBehaviour(*qApp); }

    // Tab comes into the grid on the selected day; the arrows, Home, End and
    // the page keys move the keyboard's day, ringed; Enter and space choose
    // it once each (a held key does not repeat); a day of another month
    // turns the page; a typed key shows no date box of the grid's own.
    void aMonthGridsDayIsChosenByTheKeyboard()
    {
        CalendarHost host;
        QSignalSpy turned(host.calendar, &MonthCalendar::monthTurned);
        host.calendar->setSelectedDay(QDate(2026, 3, 5));
        host.window.show();
        QVERIFY(Keyboard::becomesActive(&host.window));
        host.calendar->nextButton()->setFocus(Qt::MouseFocusReason);
        const QImage unfocused = host.days()->viewport()->grab().toImage();
        Keyboard::press(Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), host.days());
        QCOMPARE(host.calendar->keyboardDay(), QDate(2026, 3, 5));
        QVERIFY(FocusMark::isShown(host.days()));
        QVERIFY(ringPixels(host.days()->viewport()->grab().toImage()) > ringPixels(unfocused));

        const QList<QWidget *> shown = host.shownInside();
        Keyboard::press(Qt::Key_Right);
        QCOMPARE(host.calendar->keyboardDay(), QDate(2026, 3, 6));
        Keyboard::press(Qt::Key_Down);
        QCOMPARE(host.calendar->keyboardDay(), QDate(2026, 3, 13));
        QVERIFY(host.tapped.isEmpty());
        QCOMPARE(host.calendar->selectedDay(), QDate(2026, 3, 5));

        Keyboard::press(Qt::Key_Return);
        QCOMPARE(host.tapped, QList<QDate>{QDate(2026, 3, 13)});
        QCOMPARE(host.calendar->selectedDay(), QDate(2026, 3, 13));
        Keyboard::press(Qt::Key_Left);
        Keyboard::press(Qt::Key_Space);
        QCOMPARE(host.tapped.last(), QDate(2026, 3, 12));
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
        QApplication::sendEvent(host.days(), &held);
        QCOMPARE(host.tapped.size(), 2);
        Keyboard::type(QStringLiteral("5"));
        QCOMPARE(host.shownInside(), shown);

        Keyboard::press(Qt::Key_End);
        QCOMPARE(host.calendar->keyboardDay(), QDate(2026, 3, 31));
        QCOMPARE(turned.size(), 0);
        Keyboard::press(Qt::Key_Right);
        QCOMPARE(host.calendar->keyboardDay(), QDate(2026, 4, 1));
        QCOMPARE(turned.size(), 1);
        QCOMPARE(host.calendar->title(), u"abril de 2026"_qs);
        Keyboard::press(Qt::Key_PageDown);
        QCOMPARE(host.calendar->title(), u"maio de 2026"_qs);
        Keyboard::press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(host.tapped.last(), QDate(2026, 5, 1));

        // The chevrons turn the page, and the keyboard goes on from a day
        // the page shows.
        host.calendar->nextButton()->click();
        QCOMPARE(host.calendar->title(), u"junho de 2026"_qs);
        QCOMPARE(host.calendar->keyboardDay().month(), 6);
        QCOMPARE(host.calendar->keyboardDay().year(), 2026);
    }

    // A list drawn by Qt's own delegate shows its current row to the
    // keyboard, and Enter and space choose the row the arrows moved to.
    void aPlainListsRowIsChosenByTheKeyboard()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *before = new QPushButton(QStringLiteral("Antes"));
        auto *list = new QListWidget;
        list->addItems({QStringLiteral("Desatribuir"), QStringLiteral("Bruno"), QStringLiteral("Carla")});
        layout->addWidget(before);
        layout->addWidget(list);
        QList<int> chosen;
        RowChoice::attachKeys(list, [&chosen](const QModelIndex &row) { chosen << row.row(); });
        window.show();
        QVERIFY(Keyboard::becomesActive(&window));
        before->setFocus(Qt::MouseFocusReason);
        Keyboard::press(Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), list);
        QCOMPARE(list->currentRow(), 0);
        QVERIFY(ringPixels(list->viewport()->grab(list->visualItemRect(list->item(0))).toImage()) > 0);
        Keyboard::press(Qt::Key_Down);
        QCOMPARE(ringPixels(list->viewport()->grab(list->visualItemRect(list->item(0))).toImage()), 0);
        QVERIFY(ringPixels(list->viewport()->grab(list->visualItemRect(list->item(1))).toImage()) > 0);
        Keyboard::press(Qt::Key_Return);
        Keyboard::press(Qt::Key_Down);
        Keyboard::press(Qt::Key_Space);
        QCOMPARE(chosen, (QList<int>{1, 2}));
    }

    // A grid of choices opens on the one chosen: "Selecione o Ano" with the
    // keyboard on the year shown, not on the grid's first.
    void aPickerOpensOnTheChosenYear()
    {
        QWidget window;
        window.resize(600, 500);
        window.show();
        QVERIFY(Keyboard::becomesActive(&window));
        YearPickerDialog picker({2021, 2022, 2023, 2024, 2025, 2026, 2027}, 2026, &window);
        picker.show();
        QVERIFY(Keyboard::becomesActive(&picker));
        QTRY_COMPARE(QApplication::focusWidget(), picker.findChild<QPushButton *>(u"year2026"_qs));
        Keyboard::press(Qt::Key_Space);
        QTRY_VERIFY(!picker.isVisible());
        QCOMPARE(picker.chosenYear(), 2026);
    }

    // A menu opened from the keyboard opens on its first entry, so the
    // first Enter takes it; one opened by the mouse has none.
    void aMenuOpenedByTheKeyboardStartsOnItsFirstEntry_data()
    {
        QTest::addColumn<bool>("byKeyboard");
        QTest::newRow("keyboard") << true;
        QTest::newRow("mouse") << false;
    }
    void aMenuOpenedByTheKeyboardStartsOnItsFirstEntry()
    {
        QFETCH(bool, byKeyboard);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *more = new QToolButton;
        more->setPopupMode(QToolButton::InstantPopup);
        auto *menu = new QMenu(more);
        menu->addSeparator();
        QAction *disabled = menu->addAction(QStringLiteral("Indisponível"));
        disabled->setEnabled(false);
        QAction *edit = menu->addAction(QStringLiteral("Editar Cargo"));
        menu->addAction(QStringLiteral("Excluir"));
        more->setMenu(menu);
        layout->addWidget(more);
        QSignalSpy edited(edit, &QAction::triggered);
        window.show();
        QVERIFY(Keyboard::becomesActive(&window));
        more->setFocus(Qt::TabFocusReason);

        QAction *active = nullptr;
        bool shown = false;
        QTimer::singleShot(0, menu, [&] {
            QTRY_VERIFY(menu->isVisible());
            QTest::qWait(50);
            active = menu->activeAction();
            shown = true;
            if (byKeyboard)
                QTest::keyClick(menu, Qt::Key_Return);
            else
                menu->close();
        });
        if (byKeyboard)
            Keyboard::press(Qt::Key_Space);
        else
            QTest::mouseClick(more, Qt::LeftButton);
        QTRY_VERIFY(shown);
        QCOMPARE(active, byKeyboard ? edit : nullptr);
        QCOMPARE(edited.size(), byKeyboard ? 1 : 0);
    }

    // Escape clears a search field that holds text, as its clear button
    // does (Qt's own, or one the field draws), and the dialog stays; in an
    // empty field, or one without a clear button, Escape closes the dialog.
    void escapeClearsASearchField_data()
    {
        QTest::addColumn<QString>("clear");
        QTest::newRow("qt's") << u"qt"_qs;
        QTest::newRow("its own") << u"own"_qs;
        QTest::newRow("none") << u"none"_qs;
    }
    void escapeClearsASearchField()
    {
        QFETCH(QString, clear);
        FieldDialog d;
        QStringList edits;
        connect(d.field, &QLineEdit::textEdited, d.field, [&edits](const QString &text) { edits << text; });
        if (clear == u"qt") {
            d.field->setClearButtonEnabled(true);
        } else if (clear == u"own") {
            QAction *action = d.field->addAction(QIcon(), QLineEdit::TrailingPosition);
            connect(action, &QAction::triggered, d.field, [&d] {
                d.field->clear();
                Q_EMIT d.field->textEdited(QString());
            });
            TextKeys::setClearAction(d.field, action);
        }
        d.dialog.show();
        QVERIFY(Keyboard::becomesActive(&d.dialog));
        d.field->setFocus();
        Keyboard::type(QStringLiteral("ana"));
        QCOMPARE(d.field->text(), u"ana"_qs);
        Keyboard::press(Qt::Key_Escape);
        if (clear == u"none") {
            QVERIFY(!d.dialog.isVisible());
            return;
        }
        QCOMPARE(d.field->text(), QString());
        QCOMPARE(edits.last(), QString());
        QVERIFY(d.dialog.isVisible());
        Keyboard::press(Qt::Key_Escape);
        QVERIFY(!d.dialog.isVisible());
    }

    // A text shown to be copied (a temporary password) is a stop: Tab
    // reaches it with its whole text selected, Ctrl+C copies it; a click
    // still selects by the mouse.
    void aTextToCopyIsAStopWithItsTextSelected()
    {
        QDialog dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *intro = new QLabel(QStringLiteral("A nova senha temporária é:"));
        auto *password = new QLabel(QStringLiteral("Xk42-pq9T"));
        password->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        auto *close = new QPushButton(QStringLiteral("FECHAR"));
        layout->addWidget(intro);
        layout->addWidget(password);
        layout->addWidget(close);
        dialog.show();
        QVERIFY(Keyboard::becomesActive(&dialog));
        QVERIFY(password->focusPolicy() & Qt::TabFocus);
        QVERIFY(!(intro->focusPolicy() & Qt::TabFocus));
        close->setFocus(Qt::MouseFocusReason);
        Keyboard::press(Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), password);
        QCOMPARE(password->selectedText(), u"Xk42-pq9T"_qs);
        QGuiApplication::clipboard()->clear();
        Keyboard::press(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"Xk42-pq9T"_qs);
        Keyboard::press(Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), close);
    }
};

QTEST_MAIN(KeysChooseTest)
#include "test_keys_choose.moc"
