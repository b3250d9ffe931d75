// The application worked with the keyboard alone, as a receptionist who types
// all day does it: the real window on an X server of its own, signed in to
// the development backend, keys and clicks sent through the X server
// (xdotool), with no window manager and with one (openbox). The focus mark
// is looked for on the screen's own picture; the chat's contacts, the add
// menu and the swap form's date field are worked from the keyboard.

#include "support/real_screen.h"
#include "support/real_screen_desk.h"
#include "support/shown_dialog.h"

#include "app/my_app.h"
#include "widgets/chat/chat_section.h"
#include "widgets/common/speed_dial.h"
#include "widgets/hr/rh_request_cards.h"
#include "widgets/hr/rh_section.h"
#include "widgets/notices/updates_section.h"
#include "widgets/shell/dashboard_header.h"
#include "widgets/shell/dashboard_nav_bar.h"
#include "widgets/shell/dashboard_screen.h"
#include "widgets/swaps/shift_swap_dialog.h"
#include "widgets/behaviour/focus_mark.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStandardPaths>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using RealScreen::globalRect;
using RealScreen::keys;
using RealScreen::differingPixels;
using RealScreen::pictureUntil;
using RealScreen::screenPicture;
using RealScreen::settledPicture;
using TestDialogs::shownDialog;

} // namespace

class RealScreenKeyboardTest : public QObject {
    Q_OBJECT

    RealScreen::Desk m_desk;
    QString m_shots;

    DashboardScreen *dashboard() const { return m_desk.dashboard(); }
    bool settle() { return m_desk.settle(); }

    // The window with the keyboard, with or without a window manager.
    void useWindowManager(bool with)
    {
        RealScreen::VirtualScreen *screen = RealScreen::screen();
        if (with) {
            QVERIFY2(screen->startWindowManager(), "openbox did not take the screen");
            // The manager takes the window over a moment after it took the
            // screen (a frame around it) and may move the keyboard then.
            QTRY_VERIFY(m_desk.window()->frameGeometry().top() < m_desk.window()->geometry().top());
        } else {
            screen->stopWindowManager();
        }
        m_desk.window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_desk.window()));
        // The X server's keyboard goes where the pointer clicks: on the
        // window's own background, where nothing takes the focus.
        QVERIFY(RealScreen::pointAt(globalRect(dashboard()->header()).topLeft() + QPoint(2, 2)));
        QVERIFY(RealScreen::click());
        // The window manager that went may take the keyboard's focus with it
        // a moment later: asked again until the window has it.
        // The window keeps the keyboard over a few turns of the event loop
        // before the case goes on (a loaded machine delivers what the
        // manager does late).
        int kept = 0;
        QVERIFY(QTest::qWaitFor([&] {
            if (QApplication::activeWindow() != m_desk.window()) {
                kept = 0;
                m_desk.window()->activateWindow();
                return false;
            }
            return ++kept >= 5;
        }, TestWait::boundMs));
    }

    // The focus given to `control` as Tab would give it, once its window
    // has the keyboard.
    bool focusByTab(QWidget *control)
    {
        return QTest::qWaitFor([&] {
            if (QApplication::activeWindow() != control->window())
                control->window()->activateWindow();
            else if (!control->hasFocus())
                control->setFocus(Qt::TabFocusReason);
            return control->hasFocus();
        }, TestWait::boundMs);
    }

    void openSection(int index)
    {
        dashboard()->onNavItemTapped(index);
        QVERIFY(settle());
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString why = RealScreen::whyNoScreen();
        QVERIFY2(why.isEmpty(), qPrintable(why));
        m_shots = RealScreen::picturesFolder(QStringLiteral("real_screen_keyboard"));
        QVERIFY2(m_desk.open(), qPrintable(m_desk.errorString()));
    }

    void cleanupTestCase() { m_desk.stop(); }

    void cleanup()
    {
        m_desk.closeDialogs();
        QTRY_VERIFY(!shownDialog());
    }

    // A Tab typed on the keyboard draws the mark around the control it
    // reaches, on the screen: a navigation tab (painted by itself) and a
    // push button; a mouse press elsewhere takes it away again.
    void tabShowsTheMarkOnTheScreen_data()
    {
        QTest::addColumn<bool>("windowManager");
        QTest::addColumn<QString>("control");
        for (const bool manager : {false, true}) {
            for (const char *control : {"navigation tab", "push button"})
                QTest::addRow("%s, %s", manager ? "openbox" : "no window manager", control)
                    << manager << QString::fromLatin1(control);
        }
    }
    void tabShowsTheMarkOnTheScreen()
    {
        QFETCH(bool, windowManager);
        QFETCH(QString, control);
        useWindowManager(windowManager);
        openSection(DashboardScreen::atualizacoes);
        QWidget *before = nullptr;
        QWidget *target = nullptr;
        if (control == u"navigation tab") {
            before = dashboard()->navBar()->button(DashboardScreen::atualizacoes);
            target = dashboard()->navBar()->button(DashboardScreen::atualizacoes + 1);
        } else {
            auto *board = qobject_cast<UpdatesSection *>(dashboard()->section(DashboardScreen::atualizacoes));
            QVERIFY(board);
            target = board->archiveButton();
            // The last of the header's and bar's stops, just before it.
            for (QWidget *w = target->previousInFocusChain(); w != target; w = w->previousInFocusChain()) {
                if ((w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled() && !w->focusProxy()) {
                    before = w;
                    break;
                }
            }
        }
        QVERIFY(before && target && target->isVisible());
        before->setFocus(Qt::MouseFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), before);
        const QImage unmarked = settledPicture(globalRect(target).adjusted(-4, -4, 4, 4));

        QVERIFY(keys({QStringLiteral("Tab")}));
        QTRY_COMPARE(QApplication::focusWidget(), target);
        const QImage marked = pictureUntil(target, unmarked, false);
        const QString stem = m_shots + QLatin1Char('/') + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        screenPicture().save(stem + QStringLiteral("_tabbed.png"));
        const int changed = differingPixels(unmarked, marked);
        QVERIFY2(changed > target->width() + target->height(),
                 qPrintable(QStringLiteral("%1 pixels changed (screen in %2)").arg(changed).arg(stem)));

        // A press of the mouse on the window's background: the mark goes.
        QVERIFY(RealScreen::pointAt(globalRect(dashboard()->header()).topLeft() + QPoint(2, 2)));
        QVERIFY(RealScreen::click());
        QTRY_VERIFY(!FocusMark::ring());
        QCOMPARE(differingPixels(unmarked, pictureUntil(target, unmarked, true)), 0);
    }

    // The chat from the keyboard: the search field clicked, Down into the
    // contacts, Down again, Enter: the conversation opens and what is typed
    // next is the message.
    void chatContactsByKeyboard()
    {
        useWindowManager(true);
        openSection(DashboardScreen::chat);
        auto *chat = qobject_cast<ChatSection *>(dashboard()->section(DashboardScreen::chat));
        QVERIFY(chat);
        QTRY_VERIFY_WITH_TIMEOUT(chat->contactList()->model()->rowCount() > 1, TestWait::boundMs);
        QVERIFY(RealScreen::pointAt(globalRect(chat->searchField()).center()));
        QVERIFY(RealScreen::click());
        QTRY_VERIFY(chat->searchField()->hasFocus());
        QVERIFY(keys({QStringLiteral("Down"), QStringLiteral("Down")}));
        QTRY_COMPARE(chat->contactList()->currentIndex().row(), 1);
        const QString second = chat->contactList()->currentIndex().data().toString();
        QVERIFY(keys({QStringLiteral("Return")}));
        QTRY_COMPARE(chat->headerName()->text(), second);
        QTRY_VERIFY(chat->messageField()->hasFocus());
        QVERIFY(RealScreen::type(QStringLiteral("Bom dia")));
        QTRY_COMPARE(chat->messageField()->text(), QStringLiteral("Bom dia"));
        screenPicture().save(m_shots + QStringLiteral("/chat_typed.png"));
        chat->messageField()->clear();
    }

    // The add menu open, Tab and the arrows go through its entries, never to
    // the dimmed header behind it; Escape folds it onto its button.
    void addMenuByKeyboard()
    {
        useWindowManager(false);
        openSection(DashboardScreen::inicial);
        SpeedDial *dial = dashboard()->addButton();
        QVERIFY(dial && dial->isVisible() && dial->actionCount() >= 2);
        QVERIFY(focusByTab(dial->mainButton()));
        QVERIFY(keys({QStringLiteral("space")}));
        QTRY_VERIFY(dial->isOpen());
        QTRY_COMPARE(QApplication::focusWidget(), dial->actionButtons().at(0));
        QVERIFY(keys({QStringLiteral("Tab")}));
        QTRY_COMPARE(QApplication::focusWidget(), dial->actionButtons().at(1));
        screenPicture().save(m_shots + QStringLiteral("/add_menu.png"));
        QVERIFY(keys({QStringLiteral("Down"), QStringLiteral("Down")}));
        QTRY_COMPARE(QApplication::focusWidget(), dial->mainButton());
        QVERIFY(keys({QStringLiteral("Escape")}));
        QTRY_VERIFY(!dial->isOpen());
        QCOMPARE(QApplication::focusWidget(), dial->mainButton());
    }

    // The swap form's first date field opens its calendar on space.
    void swapDateByKeyboard()
    {
        useWindowManager(true);
        openSection(DashboardScreen::rh);
        auto *hr = qobject_cast<RhSection *>(dashboard()->section(DashboardScreen::rh));
        QVERIFY(hr);
        RhTile *swapRow = nullptr;
        for (RhTile *tile : hr->requestsCard()->tiles())
            for (QLabel *text : tile->findChildren<QLabel *>())
                if (text->text() == QStringLiteral("Solicitar Troca de Plantão"))
                    swapRow = tile;
        QVERIFY(swapRow);
        swapRow->click();
        ShiftSwapDialog *form = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((form = shownDialog<ShiftSwapDialog>()) != nullptr, TestWait::boundMs);
        QVERIFY(QTest::qWaitForWindowActive(form));
        QVERIFY(focusByTab(form->oldDateField()));
        // The calendar runs modally, inside the key's handling: it is
        // answered from the event loop it runs, with the keyboard too.
        bool opened = false;
        QPointer<QWidget> calendar;
        QTimer watch;
        watch.setInterval(100);
        connect(&watch, &QTimer::timeout, this, [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->objectName() == QStringLiteral("datePickerDialog"))
                    calendar = top;
            if (!calendar)
                return;
            watch.stop();
            opened = true;
            if (QTest::qWaitForWindowExposed(calendar))
                screenPicture().save(m_shots + QStringLiteral("/swap_date_picker.png"));
            keys({QStringLiteral("Return")});   // the day shown, today
        });
        watch.start();
        QVERIFY(keys({QStringLiteral("space")}));
        QTRY_VERIFY_WITH_TIMEOUT(opened && (!calendar || !calendar->isVisible()), TestWait::boundMs);
        QTRY_VERIFY(!form->oldDateField()->text().isEmpty());
        form->reject();
    }
};

int main(int argc, char *argv[]) { return RealScreen::exec<RealScreenKeyboardTest>(argc, argv, __FILE__); }

#include "test_real_screen_keyboard.moc"
